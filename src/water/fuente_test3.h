#pragma once
#include <array>

#include "water/inlet_base.h"

namespace fontanal {

// Inlet of a coloured piece (ControlPiezaC): applies the piece's colour rule,
// takes the source, shows inflow, side waters, full water, jet and big
// fountain, counts a target piece, opens the outlets in line with the water
// after `espera` and those across it 0.1 s later, and empties the piece when
// its water goes.
class FuenteTest3 : public InletBase {
 public:
  std::array<int, 5> dirPlano{};  // dirPlano1 .. dirPlano4
  int tipoPieza = 0;
  int colorCubeta = 0;
  int colorCubeta1 = 0;
  bool dejarpasar = false;
  bool creaAgua = false;
  std::array<engine::Ref<engine::GameObject>, 5> plano;
  engine::Ref<engine::GameObject> planoCentro, planoCentro1;
  float espera1 = 0.35f;
  float espera2 = 0.35f;

  // Templates by colour 1..4 (the colour table).
  std::array<engine::Template, 5> plantillaAguaK;    // plantillaAgua1 ..
  std::array<engine::Template, 5> plantillaAguaBK;   // plantillaAguaB1 ..
  std::array<engine::Template, 5> plantillaAguaCK;   // plantillaAguaCAzul, ...Verde, ...Z, ...Ro
  std::array<engine::Template, 5> plantillaAguaDK;   // plantillaAguaDAzul, ...
  std::array<engine::Template, 5> plantillaChorroK;  // plantillaChorroAzul, ...
  std::array<engine::Template, 5> plantillaBigK;     // plantillaBigAzul, ...
  engine::Template plantillaAgua, plantillaAguaB, plantillaAguaC, plantillaAguaD, plantillaFuente, plantillaFuenteBig;
  engine::Ref<engine::GameObject> Agua4, Agua5, Agua6, Agua7, Agua8;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  void doReceivefromAguas() override;
  void doExit() override;
  void doProcessEnter() override;
  void doInstanciarAgua();
  void doInstanciarFuente();
  void doInstanciarAgua1();
  void doDestroyAgua();
  void doActivarEsfera();
  void doActivarEsfera0();
  void doActivarCascada();
  void doProcessUnionAguas();

  // The colour rule; sets dejarpasar.
  bool colourTest(const std::string& tag) override;

  FONTANAL_DECLARE_OPERATIONS();
};

}  // namespace fontanal
