#pragma once
#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"

namespace fontanal {

// The cover screen "Portada": Play, Settings and Exit with its confirmation panel.
class UIManagerPortScript : public engine::Behaviour {
  FONTANAL_DECLARE_OPERATIONS();

 public:
  std::string click = "Click";
  bool botonesActivos = true;
  engine::Ref<engine::GameObject> PlayButton, SettingsButton, ExitButton;
  engine::Ref<engine::GameObject> panelExit;
  engine::Ref<engine::GameObject> botonOk;  // the question's OK: focused while it is open, so Enter answers it
  engine::Ref<engine::ui::Text> p12;        // "S" when the cover was reached from inside the game, "nS" otherwise
  engine::Ref<engine::ui::Text> aviso;      // what the player must know about the saves, said once a run

  void awake() override;
  void update() override;

  void botonPlayDown();
  void botonOptionsDown();
  void botonExitDown();
  void botonCheckOkDown();
  void botonCancelDown();
  // Developer (only with the developer setting): keep a copy of the saves,
  // forget every stored key, then check again as at start-up.
  void doSimularPrimeravez();

 private:
  void chequeoInicio();
  void botonesInteractivos(bool on);
  // Keyboard focus on a button, so Enter presses it.
  void enfocar(const engine::Ref<engine::GameObject>& go);
};

}  // namespace fontanal
