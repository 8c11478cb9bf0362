/*
 * Converts between simple placements and the anchor, pivot and delta fields that layoutIn resolves
 * against a parent rect.
 */
#include "engine/ui/ui_rect.h"

namespace fontanal::engine::ui {

void UiRect::place(const Vec2& anchor, const Vec2& position, const Vec2& size, const Vec2& pivotAt) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  pivot = pivotAt;
}

void UiRect::stretch(const Vec2& aMin, const Vec2& aMax, const Vec2& insetMin, const Vec2& insetMax) {
  anchorMin = aMin;
  anchorMax = aMax;
  pivot = Vec2(0.5f);
  // Insets of 10 left and 30 right in a parent 200 wide give a delta of -40 and a position of -10,
  // which layoutIn turns into x 10 to 170.
  sizeDelta = -(insetMin + insetMax);
  anchoredPosition = (insetMin - insetMax) * 0.5f;
}

Rect UiRect::layoutIn(const Rect& parent) const {
  const Vec2 lo = parent.min() + anchorMin * parent.size();
  const Vec2 hi = parent.min() + anchorMax * parent.size();
  const Vec2 size = (hi - lo) + sizeDelta;
  const Vec2 pivotPos = lo + (hi - lo) * pivot + anchoredPosition;
  const Vec2 corner = pivotPos - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

}  // namespace fontanal::engine::ui
