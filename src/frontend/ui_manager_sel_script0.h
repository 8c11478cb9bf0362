#pragma once
#include <string>

#include "core/shared/ui_manager_sel_script0.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace fontanal {

// Part selection "SelLevel0": eleven part buttons, back to the cover, the
// hidden four-button design switch and three developer buttons. Owns the
// shared `parte` and `var_design` (design mode).
class UIManagerSelScript0 : public engine::Behaviour, public shared::UIManagerSelScript0 {
  FONTANAL_DECLARE_OPERATIONS();

 public:
  std::string click = "Click";
  int accesoDesign = 0;  // position in the switch sequence, 0..4
  engine::Ref<engine::GameObject> panelDesign;

  // The switch sequence: next state for each state 0..4 and button 1..4.
  // Design1 Design1 Design2 Design3 reach 4; Design4 in state 4 toggles design mode.
  static int siguienteEstado(int estado, int boton);

  void awake() override;
  void update() override;

  void botonPartDown(int part);
  void botonMenuDown();
  void botonDesign1Down();
  void botonDesign2Down();
  void botonDesign3Down();
  void botonDesign4Down();
  // Developer: every part back to its first level.
  void botonRestartDown();
  // Developer: no solution credits, no revealed solutions (levels 1..499).
  void solu0();
  // Developer: four credits, hints and rating prompts armed again.
  void botonPromptsDown();

 private:
  void pulsarDesign(int boton);
};

}  // namespace fontanal
