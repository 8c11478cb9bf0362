#pragma once

namespace fontanal::shared {

// The drag controller's process-wide flag, read by the view turners.
struct MoveBloque {
  // True from a successful grab until the piece has snapped into place; the
  // view turners do nothing meanwhile.
  static inline bool MoviendoBloque = false;
  // True from a press on a piece that cannot be lifted (fixed, or with
  // something on it) until that press is let go: the piece shakes, and the
  // view does not turn under the player's finger.
  static inline bool pulsacionRechazada = false;
};

}  // namespace fontanal::shared
