#pragma once

namespace fontanal::shared {

// The level values every behaviour of a play scene shares, owned by the
// completion controller. The behaviour class ControladorJuego inherits them,
// so ControladorJuego::numFuentes and shared::ControladorJuego::numFuentes are
// the same value; this header stays free of includes for any folder to use.
struct ControladorJuego {
  static inline int nivelActual = 0;
  static inline bool piezasMovibles = true;
  static inline bool chequearFuentes = false;
  static inline int numFuentes = 0;
  static inline int requiredFuentes = 0;
  static inline bool misionComplete = false;
  static inline bool primeraVez = false;
  // False when the play scene's board file could not be read at all (missing
  // or unreadable): such a run must never count as completed, though its
  // requirement is 0. A file that reads and holds no target completes at once.
  static inline bool nivelLeido = true;
};

}  // namespace fontanal::shared
