/*
 * Shapes a clip's progress over time and builds the two common box clips. The builders set only
 * the end that differs from rest and leave the other at its default.
 */
#include "engine/ui/anim_clip.h"

#include <algorithm>

namespace fontanal::engine::ui {

float AnimClip::eased(Ease e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    // The halves meet at t = 0.5, where both give 0.5.
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u / 2.0f;
    }
    case Ease::OutBack: {
      // Overshoots a little and settles: a box that lands.
      const float c1 = 1.70158f, c3 = c1 + 1.0f;
      // u runs from -1 to 0, so the curve starts at 0, reaches about 1.09 at t = 0.5 and ends at
      // 1.
      const float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

AnimClip AnimClip::slideIn(std::string name, const Vec2& from, float duration) {
  AnimClip c;
  c.name = std::move(name);
  c.duration = duration;
  c.offsetFrom = from;
  c.alphaFrom = 0.0f;
  c.ease = Ease::OutCubic;
  return c;
}

AnimClip AnimClip::slideOut(std::string name, const Vec2& to, float duration, bool deactivate) {
  AnimClip c;
  c.name = std::move(name);
  c.duration = duration;
  c.offsetTo = to;
  c.alphaTo = 0.0f;
  c.ease = Ease::InCubic;
  c.deactivateAtEnd = deactivate;
  return c;
}

}  // namespace fontanal::engine::ui
