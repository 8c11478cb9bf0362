#pragma once
#include <array>
#include <memory>

#include "engine/render/material.h"
#include "water/inlet_base.h"

namespace fontanal {

// Inlet of a plain piece (channels): water of any colour enters; the inlet
// shows the inflow, colours the channel planes and sets them scrolling the
// way the water runs, opens the outlets after `espera`, and empties the
// piece when its water goes or the piece is lifted. Never counts.
class FuenteTest1 : public InletBase {
 public:
  float transformOld = 0;                                             // inlet height when it started or took the source
  std::array<int, 5> dirPlano{};                                      // dirPlano1 .. dirPlano4
  std::array<std::shared_ptr<engine::Material>, 5> materialColorK_1;  // materialColor1_1 .. materialColor4_1
  std::array<std::shared_ptr<engine::Material>, 5> materialColorK_C;  // materialColor1_C .. materialColor4_C
  std::array<engine::Ref<engine::GameObject>, 5> plano;               // plano1 .. plano4
  engine::Ref<engine::GameObject> planoCentro, planoCentro1;
  std::array<engine::Template, 5> plantillaAguaK;  // plantillaAgua1 .. plantillaAgua4
  engine::Template plantillaAgua;
  float espera1 = 0.3f;
  float espera2 = 0.3f;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  void doReceivefromAguas() override;
  void doExit() override;
  void doProcessEnter() override;
  void doInstanciarAgua();
  void doActivarEsfera();
  void doActivarCascada();
  void doProcessUnionAguas();
  void doTratarColores();
  void doTratarDirecciones();

  // The curved centre plane's whole-degree local z (0 up to 359).
  static int wholeDegreeZ(const engine::Transform& t);

  FONTANAL_DECLARE_OPERATIONS();
};

}  // namespace fontanal
