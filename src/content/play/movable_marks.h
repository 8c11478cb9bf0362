#pragma once
#include <cstdint>

#include "engine/behaviour.h"

namespace fontanal::content {

// Movable at a glance: four amber corner grips on the top of every piece a
// player can lift (its handle on layer "bloque"), which fixed pieces never
// carry. Boards built later (retry, a solution and back) get theirs on the
// next frame.
class MovableMarks : public engine::Behaviour {
 public:
  void update() override;
  int marked() const { return marked_; }  // pieces given grips so far

 private:
  int marked_ = 0;
  std::uint64_t seenPieces_ = 0;
  int stableFrames_ = 0;
};

}  // namespace fontanal::content
