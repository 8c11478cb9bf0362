#pragma once
#include "water/cascade_base.h"

namespace fontanal {

// The side cascade of a water piece. While active it measures every frame
// how far the water falls beside its side and rebuilds on a change of height
// or colour: a fall with an exit sphere after a delay (and a filtering sphere
// on a closed top), or, with no fall, a junction marker where the way out is
// open and an end plane where nothing is below.
class CascadaTest : public CascadeBase {
 public:
  std::array<engine::Template, 5> plantillaCortaK;  // short falls (heights 1..3), by colour
  std::array<engine::Template, 5> plantillaLargaK;  // long falls (heights 4, 5), by colour
  std::array<engine::Template, 5> plantillaUnionK;  // junction markers, by colour
  bool tipoChorro = false;
  engine::Ref<engine::GameObject> Agua2;  // the current junction marker
  bool desactivar = false;

  struct Row {
    float depth, y, y2, sx, sy, sz, o, exitY, delay, filterOut, filterY;
  };
  // Fall geometry by height 1..5 (y2: clone y with tipoChorro).
  static const Row& row(int height);

  void onEnable() override;
  void start() override;
  void update() override;

  void doActivarEsferaSalida();
  void doDesactivarPlanoFin();

  FONTANAL_DECLARE_OPERATIONS();

 private:
  void rebuild();
  void buildFall();
  void testWayOut();
  double newestExitDue_ = 0;  // due time of the newest build's exit sphere
};

}  // namespace fontanal
