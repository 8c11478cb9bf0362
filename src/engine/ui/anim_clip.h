#pragma once
#include <string>

#include "engine/math.h"

namespace fontanal::engine::ui {

// A short UI animation: the rect slides between offsets from its rest
// position, fades and scales, over a duration. Only what differs from rest
// (offset 0, alpha 1, scale 1) at either end is written, so a fade-only clip
// leaves the position to the game.
struct AnimClip {
  enum class Ease { Linear, InCubic, OutCubic, InOutCubic, OutBack };

  std::string name;
  float duration = 0.35f;           // seconds of game time
  Vec2 offsetFrom{0}, offsetTo{0};  // canvas units added to the rest position
  float alphaFrom = 1.0f, alphaTo = 1.0f;
  float scaleFrom = 1.0f, scaleTo = 1.0f;
  Ease ease = Ease::OutCubic;
  // At the end: the object goes inactive, and/or an operation of the
  // object's behaviours is called by name (an animation event).
  bool deactivateAtEnd = false;
  std::string eventAtEnd;

  bool movesPosition() const { return offsetFrom != Vec2(0) || offsetTo != Vec2(0); }
  bool fades() const { return alphaFrom != 1.0f || alphaTo != 1.0f; }
  bool scales() const { return scaleFrom != 1.0f || scaleTo != 1.0f; }

  static float eased(Ease e, float t);

  // A box coming in: slides from `from` to rest and fades in.
  static AnimClip slideIn(std::string name, const Vec2& from, float duration = 0.35f);
  // A box going out: slides from rest to `to` and fades out; optionally
  // switched off at the end.
  static AnimClip slideOut(std::string name, const Vec2& to, float duration = 0.3f, bool deactivate = false);
};

}  // namespace fontanal::engine::ui
