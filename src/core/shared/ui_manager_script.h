#pragma once

namespace fontanal::shared {

// Values of the heads-up display: copies of the sound and music switches, and
// the one-shot requests to turn the view a quarter turn right or left.
struct UIManagerScript {
  static inline int sonidoFuen = 0;
  static inline int musicLevel = 0;
  static inline bool giroDerecha = false;
  static inline bool giroIzda = false;
};

}  // namespace fontanal::shared
