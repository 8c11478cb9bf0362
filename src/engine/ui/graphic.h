#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace fontanal::engine::ui {

// Something a canvas draws in its object's rect: an image or a text.
class Graphic : public Component {
 public:
  // What the game sets (RGBA 0..1, straight alpha).
  Vec4 color{1};
  // Takes presses: the topmost such graphic under the pointer gets the press,
  // and its button or slider (here or on an ancestor) reacts.
  bool raycastTarget = true;

  // Multiplier set by a button or slider to show its state; kept apart from
  // `color` so a tint never overwrites a colour the game chose.
  const Vec4& tint() const { return tint_; }
  void setTint(const Vec4& t) { tint_ = t; }

 private:
  Vec4 tint_{1};
};

}  // namespace fontanal::engine::ui
