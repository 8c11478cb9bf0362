#pragma once

namespace fontanal::shared {

// The drag controller's process-wide flag, read by the view turners.
struct MoveBloque {
  // True from a successful grab until the piece has snapped into place; the
  // view turners do nothing meanwhile.
  static inline bool MoviendoBloque = false;
};

}  // namespace fontanal::shared
