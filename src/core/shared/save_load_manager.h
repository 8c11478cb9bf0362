#pragma once

namespace fontanal::shared {

// Solution credits left: the play scene's copy of preference "NumSoluciones".
struct SaveLoadManager {
  static inline int numSoluciones = 0;
  // Play the designer's copies of levels and solutions (when there are
  // any) outside design mode: a maker testing a level from the command line.
  static inline bool designerCopies = false;
};

}  // namespace fontanal::shared
