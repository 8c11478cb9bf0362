#include "water/scroll_test1.h"

namespace fontanal {

void scrollTest1::start() {
  if (tipoOffset == 1) offsetInicialY = 0;
  if (tipoOffset == 2) offsetInicialY = 0.5f;
}

void scrollTest1::update() {
  // The scroll only looks, and follows the clock: a run that draws nothing
  // need not move it.
  const engine::Engine& e = engine();
  if (!e.drawn()) return;
  const float t = static_cast<float>(e.time().time);
  offsetX = offsetInicialX + t * scrollSpeed_X;
  offsetY = offsetInicialY + t * scrollSpeed_Y;
  if (engine::MeshRenderer* r = rend.get())
    if (engine::Material* m = r->material()) m->mainTextureOffset = engine::Vec2(offsetX, offsetY);
}

}  // namespace fontanal
