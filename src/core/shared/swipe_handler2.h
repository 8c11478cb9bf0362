#pragma once

namespace fontanal::shared {

// Set once the player has turned the view; the completion controller clears it
// when a play scene starts.
struct SwipeHandler2 {
  static inline bool girado = false;
};

}  // namespace fontanal::shared
