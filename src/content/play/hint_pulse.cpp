/*
 * One sine wave, shifted into 0 to 1, drives both the alpha and the child's height, 1.5 to 1.75,
 * in step.
 */
#include "content/play/hint_pulse.h"

#include <cmath>

#include "engine/engine.h"

namespace fontanal::content {

void HintPulse::update() {
  t_ += engine().time().deltaTime;
  const float s = 0.5f + 0.5f * std::sin(6.2831853f * hz * t_);
  if (material) material->color.a = lowAlpha + (highAlpha - lowAlpha) * s;
  if (engine::Transform* f = transform()->find("flecha")) f->setLocalPosition(engine::Vec3(0, 1.5f + 0.25f * s, 0));
}

}  // namespace fontanal::content
