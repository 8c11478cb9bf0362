#pragma once

namespace fontanal::shared {

// Values of part selection that the play scenes read: the current part and the
// developer's design mode (0 off, 1 on: designer copies are read first).
struct UIManagerSelScript0 {
  static inline int parte = 0;
  // Not UIManagerSelScript::var_design (the scene opened): docs/architecture.md.
  static inline int var_design = 0;
};

}  // namespace fontanal::shared
