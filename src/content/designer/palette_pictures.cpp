/*
 * Renders template pictures on demand into a process-wide map, using a private engine that is made
 * only when a name is missing from the map.
 */
#include "content/designer/palette_pictures.h"

#include <map>

#include "content/templates/templates.h"
#include "engine/engine.h"
#include "engine/render/thumbnail.h"

namespace fontanal::content {

namespace {

struct Kept {
  std::map<std::string, std::shared_ptr<engine::Texture>> pictures;
  int rendered = 0;
};
Kept& kept() {
  static Kept k;
  return k;
}

}  // namespace

void PalettePictures::prepare(const std::vector<std::string>& names) {
  Kept& k = kept();
  std::unique_ptr<engine::Engine> e;
  for (const std::string& n : names) {
    if (k.pictures.count(n)) continue;
    if (!e) {
      e = std::make_unique<engine::Engine>();
      registerTemplates(*e);
    }
    std::shared_ptr<engine::Texture> pic;
    if (e->hasTemplate(n))
      if (engine::GameObject* g = e->instantiate(n)) {
        pic = engine::renderThumbnail(*g, kSize);
        pic->name = "picture." + n;
        ++k.rendered;
        e->destroy(g);
      }
    // A name without a template is stored as null too, so the count test above skips it next time
    // and no engine is built for it again.
    k.pictures[n] = pic;
  }
}

std::shared_ptr<engine::Texture> PalettePictures::of(const std::string& templateName) {
  prepare({templateName});
  return kept().pictures[templateName];
}

int PalettePictures::rendered() { return kept().rendered; }

}  // namespace fontanal::content
