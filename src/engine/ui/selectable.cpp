/*
 * Derives a widget's state from its flags on every call, then picks the matching tint, so no
 * stored state can go stale.
 */
#include "engine/ui/selectable.h"

#include "engine/game_object.h"

namespace fontanal::engine::ui {

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject() ? gameObject()->getComponent<Graphic>() : nullptr;
}

Selectable::State Selectable::state() const {
  // The order is the priority: a disabled widget shows disabled even while pressed, and a press
  // hides hover or focus.
  if (!interactable) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_ || focused_) return State::Highlighted;
  return State::Normal;
}

Vec4 Selectable::stateTint() const {
  switch (state()) {
    case State::Disabled:
      return colors.disabled;
    case State::Pressed:
      return colors.pressed;
    case State::Highlighted:
      return colors.highlighted;
    default:
      return colors.normal;
  }
}

}  // namespace fontanal::engine::ui
