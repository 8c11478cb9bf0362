#pragma once
#include "engine/math.h"

namespace fontanal {

namespace engine {
class GameObject;
}

// What the board saver sees of a behaviour that moves pieces over the board
// (the play scene's drag). A piece on its way is recorded where it will come
// to rest, never in mid-air: a board built back from the record has every
// piece on a cell, wired into the water network.
class PieceInFlight {
 public:
  virtual ~PieceInFlight() = default;

  // The root of the piece being carried or gliding into place, and the root
  // position it lands at; null when no piece is on its way.
  virtual engine::GameObject* pieceInFlight(engine::Vec3& landing) const = 0;
};

}  // namespace fontanal
