#include "content/texture_scroller.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"

namespace fontanal::content {

using namespace engine;

void TextureScroller::update() {
  Material* m = material.get();
  if (!m)
    if (auto* r = gameObject()->getComponent<MeshRenderer>()) m = r->material();
  if (!m) return;
  // Kept in [0, 1): a texture that repeats looks the same, and the offset
  // never grows large enough to lose precision.
  const Vec2 o = m->mainTextureOffset + speed * engine().time().deltaTime;
  m->mainTextureOffset = o - glm::floor(o);
}

}  // namespace fontanal::content
