#pragma once

namespace fontanal::shared {

// Solution credits left: the play scene's copy of preference "NumSoluciones".
struct SaveLoadManager {
  static inline int numSoluciones = 0;
};

}  // namespace fontanal::shared
