#include "core/controlador_juego.h"

#include <algorithm>
#include <array>

#include "core/shared/swipe_handler2.h"
#include "core/shared/ui_manager_sel_script.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace fontanal {

FONTANAL_OPERATIONS(ControladorJuego, FONTANAL_OP(ControladorJuego, doLevelComplete),
                    FONTANAL_OP(ControladorJuego, doQuitaBotones), FONTANAL_OP(ControladorJuego, mostrarComplete),
                    FONTANAL_OP(ControladorJuego, doTestComplete))

bool ControladorJuego::hintLevel(int nivel) {
  static constexpr std::array kLevels{1, 2, 7, 51, 52, 251, 401, 402, 403, 451, 452};
  return std::find(kLevels.begin(), kLevels.end(), nivel) != kLevels.end();
}

void ControladorJuego::awake() {
  // Runs before any start step of the scene, so the board builder's start
  // step sets requiredFuentes after this.
  misionComplete = false;
  numFuentes = 0;
  requiredFuentes = 0;
  primeraVez = false;
  chequearFuentes = true;
  piezasMovibles = true;
  nivelLeido = true;
}

void ControladorJuego::start() {
  piezasMovibles = true;
  contadorUpdate = 0;
  shared::SwipeHandler2::girado = false;

  engine::Preferences& prefs = engine().prefs();
  if (hintLevel(nivelActual)) prefs.setInt("helpRotation", 0);
  // The hint behaviour sets the key to 1 after the first turn of the view.
  if (helpRotate) helpRotate->setActive(prefs.getInt("helpRotation", 0) == 0);
}

void ControladorJuego::update() {
  // The counter holds while checking is off (a solution board is shown).
  if (!chequearFuentes) return;
  if (contadorUpdate > 50) {
    if (!misionComplete && nivelLeido && numFuentes >= requiredFuentes) misionComplete = true;
    if (misionComplete && !primeraVez) {
      // A designer scene records the completion but shows nothing. This is
      // level selection's var_design (the scene opened), not part selection's
      // design mode of the same name.
      if (shared::UIManagerSelScript::var_design == 0) doLevelComplete();
      primeraVez = true;
    }
    contadorUpdate = 0;
  }
  ++contadorUpdate;
}

void ControladorJuego::doLevelComplete() {
  piezasMovibles = false;
  doQuitaBotones();
  if (objComplete1) completado = engine().instantiate(objComplete1, engine::Vec3(0), engine::Vec3(0));
  invoke("mostrarComplete", 4.0f);
}

void ControladorJuego::doQuitaBotones() {
  for (const auto& b : {menubutton, botonSolutions})
    if (b)
      if (auto* button = b->getComponent<engine::ui::Button>()) button->interactable = false;
  // The bulb and badge images and the badge's number.
  const engine::Vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
  for (const auto& g : {bulb, botonNumSol, numSol})
    if (g)
      if (auto* graphic = g->getComponent<engine::ui::Graphic>()) graphic->color = grey;
}

void ControladorJuego::mostrarComplete() {
  // A restart within the 4 seconds cleared the completion: the box must not
  // come up over a level being played again.
  if (!misionComplete) return;
  if (cajaComplete) cajaComplete->setActive(true);
}

void ControladorJuego::doTestComplete() { numFuentes = requiredFuentes; }

void ControladorJuego::quitaCompletado() {
  cancelInvoke("mostrarComplete");
  if (engine::GameObject* go = completado.get()) engine().destroy(go);
  completado.reset();
}

}  // namespace fontanal
