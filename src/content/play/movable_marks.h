#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace fontanal::content {

// Movable at a glance: four amber corner grips on the top of every piece a
// player can lift (its handle on layer "bloque"), which fixed pieces never
// carry. Pieces built later (retry, a solution and back) get theirs a frame
// after they appear.
class MovableMarks : public engine::Behaviour {
 public:
  void update() override;
  int marked() const { return marked_; }  // pieces given grips so far

 private:
  int marked_ = 0;
  // The engine's objects stamp at the last search; with no piece still
  // waiting for its second frame, an unchanged stamp means nothing to look at.
  std::uint64_t searched_ = ~std::uint64_t{0};
  bool waiting_ = false;
  // Pieces seen, with the frames since; a piece is looked at on its second
  // frame, once its first step has set whether it is fixed.
  std::vector<std::pair<engine::Ref<engine::GameObject>, int>> seen_;
};

}  // namespace fontanal::content
