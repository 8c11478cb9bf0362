/*
 * Moves the listed rectangles between their landscape and portrait places, doing work only when
 * the screen's shape flips. A square screen counts as landscape, and an item whose rectangle
 * resolves to null is skipped.
 */
#include "content/play/play_hud_layout.h"

#include "engine/engine.h"
#include "engine/ui/ui_rect.h"

namespace fontanal::content {

void PlayHudLayout::apply() {
  const engine::Engine& e = engine();
  const int shape = e.screenHeight() > e.screenWidth() ? 1 : 0;
  if (shape == shape_) return;
  shape_ = shape;
  portrait_ = shape == 1;
  for (const Item& it : items)
    if (auto* r = it.rect.get()) {
      r->anchoredPosition = portrait_ ? it.portrait : it.landscape;
      const engine::Vec2 anchor = portrait_ ? it.anchorPortrait : it.anchorLandscape;
      if (anchor.x >= 0) r->anchorMin = r->anchorMax = r->pivot = anchor;
    }
}

}  // namespace fontanal::content
