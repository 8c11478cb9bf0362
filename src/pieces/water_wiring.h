#pragma once
#include <array>

namespace fontanal {

// The values a piece's configuration behaviour hands to the water control it
// clones, at its creation step (the colour of a coloured piece also later,
// before the control starts). Every water control derives from this, so the
// piece needs to know only these fields, not which control its template holds.
// Indexed by side number: ori[1] is `ori1`, ... Which control reads what:
//   AguaControl      ori 1..6, dirCentro 1..4, activarFuente, excepcionMap1
//   AguaControlC     the same, plus tipoPieza and colorCubeta
//   AguaControlCubB  ori 1..5, color, tipoFuente (also AguaControlCubC)
//   AguaControlFuente cascada 1..4, color
//   AguaControlPFuente ori 1..4
class WaterWiring {
 public:
  virtual ~WaterWiring() = default;

  std::array<bool, 7> ori{};       // inlet k exists
  std::array<int, 5> dirCentro{};  // orientation code handed to inlet k; 0 keeps the inlet's own
  bool activarFuente = true;
  bool excepcionMap1 = false;
  int tipoPieza = 0;
  int colorCubeta = 0;
  int color = 1;
  int tipoFuente = 1;
  std::array<bool, 5> cascada{};  // side k pours (fountain pieces)
};

}  // namespace fontanal
