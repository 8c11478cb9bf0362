#pragma once

namespace fontanal::shared {

// Values of level selection for the scene being opened: the designer scene
// choice (0 play, 1 "Levelz5", 2 "Levely5z") and whether the level's solution
// board is built instead of the level.
struct UIManagerSelScript {
  // Not UIManagerSelScript0::var_design (design mode): docs/architecture.md.
  static inline int var_design = 0;
  static inline int var_solucion = 0;
};

}  // namespace fontanal::shared
