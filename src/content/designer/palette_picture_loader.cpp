/*
 * Walks the panels each frame and, once one is active in the hierarchy, gives its buttons their
 * textures and marks it filled.
 */
#include "content/designer/palette_picture_loader.h"

#include "content/designer/palette_pictures.h"
#include "engine/ui/image.h"

namespace fontanal::content {

void PalettePictureLoader::fill() {
  for (Panel& p : panels) {
    if (p.filled || !p.panel || !p.panel->activeInHierarchy()) continue;
    std::vector<std::string> names;
    for (const Button& b : p.buttons) names.push_back(b.picture);
    // One call with the whole list lets the panel's missing pictures share an engine.
    PalettePictures::prepare(names);
    for (const Button& b : p.buttons)
      if (engine::ui::Image* img = b.image.get()) {
        img->texture = PalettePictures::of(b.picture);
        img->color = engine::Vec4(1);
      }
    p.filled = true;
  }
}

}  // namespace fontanal::content
