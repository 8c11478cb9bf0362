#pragma once
#include <string>

#include "core/shared/ui_manager_sel_script.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/ui/text.h"

namespace fontanal {

// Level selection "SelLevel1": the fifty level buttons of the current part,
// back to part selection, the hidden test panel, the design and progress
// buttons. Owns the shared designer-scene choice and solution flag.
class UIManagerSelScript : public engine::Behaviour, public shared::UIManagerSelScript {
  FONTANAL_DECLARE_OPERATIONS();

 public:
  // The panel now shown, 1..5 (0 until level selection first opens).
  static inline int ventana = 0;

  std::string click = "Click";
  engine::Ref<engine::GameObject> test1;  // the test panel
  engine::Ref<engine::GameObject> botonDesign2, botonSolucion;
  // Shown for a while over the strip when a locked level is pressed: which
  // level opens it.
  engine::Ref<engine::GameObject> avisoBloqueado;
  engine::Ref<engine::ui::Text> textoAviso;
  int numlevel1 = 0;
  int level = 0;
  int levelMax = 0;
  bool accesoPermitido = false;
  int contadorTest = 0;
  int contadorTest1 = 0;
  int optionTest = 0;

  // Panel 1..5 of a button number within the part.
  static int panelDe(int numlevel);

  void awake() override;
  void update() override;

  void Level(int numlevel);
  void botonMenuDown();
  void botonTestDown();
  void botonTest1Down();
  void botonDesignDown();
  void botonDesignDown2();
  void botonDesignSolucion();
  void botonRestartDown();
  void botonOpenDown();
  void ocultarAviso();

 private:
  double avisoHasta_ = 0;  // game time until which the locked-level note stays
};

}  // namespace fontanal
