/*
 * Rectangle arithmetic on a lower-left corner and a size, with y growing upward; the far edges are
 * computed on demand, so they follow any change to the fields.
 */
#pragma once
#include <algorithm>

#include "engine/math.h"

namespace fontanal::engine::ui {

// An axis-aligned rectangle: x, y of its lower-left corner, width, height.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  float xMax() const { return x + w; }
  float yMax() const { return y + h; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + w, y + h}; }
  Vec2 size() const { return {w, h}; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool empty() const { return w <= 0 || h <= 0; }
  // Edges count as inside.
  bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Rect intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    // Disjoint rects give zero size, not negative: x spans 0..10 and 20..30 yield x = 20, w = 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  // Needs lo at or below hi on both axes; otherwise the size turns negative and empty() holds.
  static Rect fromMinMax(const Vec2& lo, const Vec2& hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
};

}  // namespace fontanal::engine::ui
