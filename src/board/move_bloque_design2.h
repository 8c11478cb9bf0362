#pragma once
#include <cstdint>

#include "board/drag_base.h"
#include "engine/engine.h"

namespace fontanal {

// The level designer's drag controller: the play drag's pick, carry and drop,
// with the board bounds of the board size chosen in the designer, a climb of
// at most three levels, no height limit, no lift over obstacles and a glide
// counted in frames (water detection back on from the 16th glide frame, the
// snap at the 31st). It plays no sound and works whatever the play flags say.
class MoveBloqueDesign2 : public DragBase {
 public:
  // Board bounds shared by every designer drag; the designer writes them when
  // a board size is chosen. Initial values: the 5x5 board.
  static inline float minX = -40, minX2 = -20;
  static inline float minZ = -40, minZ2 = -20;
  // Puts the bounds back to their process-start values (tests).
  static void resetStatics();
  // The bounds for a board of 5, 6 or 7 cells a side.
  static void setBoardBounds(int cells);

  // Scene objects (and DragBase's).
  engine::Ref<engine::GameObject> planoGuia1;  // on a refused target

  // Settings (and DragBase's).
  float smoothSpeed = 10.5f;
  float smoothSpeed1 = 2.4f;
  std::uint32_t mascaraSuelo;   // an occupied level, when climbing
  std::uint32_t mascaraSuelo1;  // a forbidden floor at the target level
  // What the pick ray sees: every ray layer but "Guia", where the designer's
  // piece tops lie (drop targets for the carry, never in the way of a grab).
  std::uint32_t mascaraPick;

  // Per-carry state (and DragBase's).
  bool fijarPieza = false;
  bool checkSuelo1 = false;
  bool planoG = false;
  engine::Vec3 puntoFinal{0};
  int contadorFijar = 0;  // frames of the current glide

  MoveBloqueDesign2();
  void update() override;

 private:
  void grab();
  void release();
  void carry();
  void glide();
};

}  // namespace fontanal
