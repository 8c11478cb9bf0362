#pragma once

namespace fontanal::shared {

// The player's record of the open level, kept by the play scene's move
// history: the moves made, the level's par and, once complete, the stars.
struct MoveHistory {
  static inline int moves = 0;      // lifts that ended on another cell or stack
  static inline int par = -1;       // fewest moves; -1 when not known
  static inline int stars = 0;      // 1..3 once complete and par is known; 0 otherwise
  static inline int hintsUsed = 0;  // hints shown since the level (re)started
};

}  // namespace fontanal::shared
