/*
 * Finds the first level whose frame is active and whose tick is not, then pulses that frame's
 * image colour. The search runs once, in start(); if nothing matches, glow_ stays empty and
 * update() does nothing.
 */
#include "content/menus/next_level_glow.h"

#include <cmath>

#include "engine/engine.h"

namespace fontanal::content::menus {

void NextLevelGlow::start() {
  for (std::size_t i = 0; i < frames.size(); ++i) {
    auto* f = frames[i].get();
    auto* t = ticks[i].get();
    if (f && f->activeSelf() && t && !t->activeSelf()) {
      // Levels count from 1: index 3 is level 4.
      next_ = static_cast<int>(i) + 1;
      glow_ = f->getComponent<engine::ui::Image>();
      return;
    }
  }
}

void NextLevelGlow::update() {
  auto* img = glow_.get();
  if (!img) return;
  // White to a pale gold and back, about once every two seconds.
  const float k = 0.5f + 0.5f * std::sin(static_cast<float>(engine().time().time) * 3.0f);
  img->color = engine::Vec4(1.0f, 1.0f - 0.08f * k, 1.0f - 0.45f * k, 1.0f);
}

}  // namespace fontanal::content::menus
