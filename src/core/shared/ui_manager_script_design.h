#pragma once

namespace fontanal::shared {

// The designer's test play: set while the play scene runs a level the
// designer just saved, so the play scene's menu leads back to the designer,
// which rebuilds that board. Level selection clears it.
struct UIManagerScriptDesign {
  static inline bool probando = false;
};

}  // namespace fontanal::shared
