#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/rect.h"

namespace fontanal::engine::ui {

// Where a UI object sits inside its parent's rect (the canvas's for a top
// object), in canvas units. The anchors are fractions of the parent's rect:
// equal anchors pin a point (the rect keeps its size), spread anchors stretch
// with the parent. The pivot is the fraction of this rect that sits at
// anchoredPosition from the anchors' point; the object's local scale (x, y)
// scales it and its children about the pivot. Position and rotation of the
// transform play no part.
class UiRect final : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100, 100};  // size beyond the anchors' span
  // Multiplies the alpha of everything drawn in this subtree. A subtree at
  // alpha 0 is invisible and takes no presses.
  float alpha = 1.0f;
  // Children are drawn and hit only inside this rect.
  bool clipChildren = false;

  // Pins a point of the parent (anchor) and places a rect of `size` with its
  // pivot at `position` from it.
  void place(const Vec2& anchor, const Vec2& position, const Vec2& size, const Vec2& pivotAt = Vec2(0.5f));
  // Stretches over the parent's rect between the anchors, inset by offsets
  // (offsetMin from the lower-left corner, offsetMax from the upper right,
  // positive inward).
  void stretch(const Vec2& aMin = Vec2(0), const Vec2& aMax = Vec2(1), const Vec2& insetMin = Vec2(0),
               const Vec2& insetMax = Vec2(0));

  // Rect in the parent's canvas units, from the parent's rect.
  Rect layoutIn(const Rect& parent) const;

  // Results of the last layout: the rect in screen pixels (origin bottom
  // left) and in the parent's canvas units.
  const Rect& screenRect() const { return screen_; }
  const Rect& localRect() const { return local_; }

 private:
  friend class UiSystem;
  Rect screen_;
  Rect local_;
};

}  // namespace fontanal::engine::ui
