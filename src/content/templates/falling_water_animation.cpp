/*
 * Stretches the first child's height from 5% to full over `duration` seconds, then calls the named
 * operation once on the behaviours that register it and does nothing more.
 */
#include "content/templates/falling_water_animation.h"

#include <algorithm>

#include "engine/engine.h"

namespace fontanal::content {

using namespace engine;

void FallingWaterAnimation::start() {
  // The sheet is the first child; the root's scale belongs to the cascade.
  if (transform()->childCount() > 0) fullScale_ = transform()->child(0)->localScale();
}

void FallingWaterAnimation::update() {
  if (done_) return;
  elapsed_ += engine().time().deltaTime;
  // The 0.001 floor avoids a division by zero; with duration 0.6, t is 0.25 after 0.15 seconds.
  const float t = std::clamp(elapsed_ / std::max(duration, 1e-3f), 0.0f, 1.0f);
  if (transform()->childCount() > 0)
    transform()->child(0)->setLocalScale(Vec3(fullScale_.x, fullScale_.y * std::max(t, 0.05f), fullScale_.z));
  if (t < 1.0f) return;
  done_ = true;
  for (auto& c : gameObject()->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->operations() && b->operations()->find(evento))
      b->callOperation(evento);
}

}  // namespace fontanal::content
