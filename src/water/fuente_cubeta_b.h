#pragma once
#include <array>
#include <memory>

#include "engine/render/material.h"
#include "water/inlet_base.h"

namespace fontanal {

// Inlet of a pool: only water of the pool's colour enters. The source fills
// the basin, raises the pool's fountain, sounds and counts, opens every
// outlet after `espera`; refused water at a side shows the no-entry plane.
// When the source goes the body searches again on its next frame.
//
// FuenteCubetaC differs only in the rules tabulated by `Rules`:
//   inlet           colours   fountain (tipoFuente 3)   counts down       body colour on leaving
//   FuenteCubetaB   1..4      none, not counted         unless tipo 3     color1..color4
//   FuenteCubetaC   1..3      always                    always            color1..color3
class FuenteCubetaB : public InletBase {
 public:
  struct Rules {
    int colours;
    bool fountainAlways;
  };

  int colorCubeta = 1;
  int tipoFuente = 1;  // 2 lower fountain, 3 no fountain (not counted), else higher fountain
  int colorCubeta1 = 0;
  engine::Ref<engine::GameObject> planoNoEntra;
  std::array<std::shared_ptr<engine::Material>, 5> materialColorK;  // materialColor1 .. materialColor4
  std::array<engine::Template, 5> plantillaAguaK;                   // plantillaAgua1 .. plantillaAgua4
  std::array<engine::Template, 5> plantillaFuenteK;                 // plantillaFuente1 .. plantillaFuente4
  engine::Template plantillaAgua, plantillaFuente;
  // The refused water the no-entry plane stands for: switched off or gone
  // without a trigger exit, it takes the plane with it.
  engine::Ref<engine::GameObject> aguaRechazada;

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

  // Sets colorCubeta1 from a recognised tag; true when it is the pool's colour.
  bool colourTest(const std::string& tag) override;

  FONTANAL_DECLARE_OPERATIONS();

 protected:
  virtual Rules rules() const { return {4, false}; }

 private:
  bool hasFountain() const { return rules().fountainAlways || tipoFuente != 3; }
};

}  // namespace fontanal
