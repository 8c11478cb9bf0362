#include "play/save_load_manager.h"

#include <iostream>
#include <string>

#include "core/controlador_juego.h"
#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/preferences.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace fontanal {

using engine::GameObject;

// The board operations (clearing, the authoring copies) are LevelBoard's.
const engine::OperationTable* SaveLoadManager::operations() const {
  using S = SaveLoadManager;
  static const engine::OperationTable table = engine::OperationTable::of<S>(
      {FONTANAL_OP(S, doRestartLevel), FONTANAL_OP(S, botonCompleteOff), FONTANAL_OP(S, doActivarBotones),
       FONTANAL_OP(S, doDesactivarBotones), FONTANAL_OP(S, doProcessRate), FONTANAL_OP(S, showRateUs),
       FONTANAL_OP(S, doNotNow), FONTANAL_OP(S, doRate), FONTANAL_OP(S, doRecuperarSoluciones),
       FONTANAL_OP(S, showSolution), FONTANAL_OP(S, okSolution), FONTANAL_OP(S, cancelSolution),
       FONTANAL_OP(S, closeNoMore), FONTANAL_OP(S, doSolucionLevel), FONTANAL_OP(S, doTestSolution),
       FONTANAL_OP(S, doOcultarAviso)},
      LevelBoard::operations());
  return &table;
}

namespace {

// Colours of the controls: enabled, disabled, and the badge and paid
// solution button (bytes 0..255).
const engine::Vec4 kLight(0.9f, 0.9f, 0.9f, 1.0f);
const engine::Vec4 kGrey(0.5f, 0.5f, 0.5f, 1.0f);
constexpr engine::Vec4 bytes(int r, int g, int b, int a) {
  return engine::Vec4(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                      static_cast<float>(a) / 255.0f);
}
const engine::Vec4 kBadgeOff = bytes(85, 163, 112, 255);
const engine::Vec4 kBadgeOn = bytes(146, 248, 180, 255);  // also the paid solution button

void setInteractable(const engine::Ref<GameObject>& go, bool on) {
  if (!go) return;
  if (auto* b = go->getComponentInChildren<engine::ui::Button>(true)) b->interactable = on;
}
void tint(const engine::Ref<GameObject>& go, const engine::Vec4& c) {
  if (!go) return;
  if (auto* g = go->getComponent<engine::ui::Graphic>()) g->color = c;
}
void setText(const engine::Ref<GameObject>& go, const std::string& t) {
  if (!go) return;
  if (auto* label = go->getComponent<engine::ui::Text>()) label->text = t;
}

ControladorJuego* controllerOf(const engine::Engine& e) { return e.findObjectOfType<ControladorJuego>(); }

}  // namespace

void SaveLoadManager::start() {
  solution = false;
  const bool read = buildOpeningBoard();
  if (shared::UIManagerSelScript::var_solucion == 0) {
    // The completion controller's start step frees the pieces; the rate
    // prompt may lock them again, so it must come after. Should the
    // controller not have started yet, the rule waits for the end of this
    // frame, after every start step.
    ControladorJuego* cj = controllerOf(engine());
    if (cj && !cj->started())
      invoke("doProcessRate", 0.0f);
    else
      doProcessRate();
  }
  setRequirement(read);
  if (solutionButton) solutionButton->setActive(true);
  if (backButton) backButton->setActive(false);
  doRecuperarSoluciones();
}

// ---------------------------------------------------------------- level flow

void SaveLoadManager::doRestartLevel() {
  using C = shared::ControladorJuego;
  engine::setActive(cajaComplete, false);
  C::piezasMovibles = true;
  C::numFuentes = 0;
  C::misionComplete = false;
  C::primeraVez = false;
  // The completion of the run being left goes with it: its clone, and the box
  // still due to come up.
  if (ControladorJuego* cj = controllerOf(engine())) cj->quitaCompletado();

  engine::setActive(solutionButton, true);
  engine::setActive(botonNumSol, true);
  engine::setActive(backButton, false);
  engine::setActive(NextButton, false);
  doActivarBotones();

  // requiredFuentes keeps the value the scene started with.
  doBorradoPiezas();
  doCargarEscena();
}

void SaveLoadManager::botonCompleteOff() {
  engine::setActive(solutionButton, false);
  engine::setActive(botonNumSol, false);
  engine::setActive(backButton, false);
  if (completeOff) completeOff->setBool("completeOff", true);
  setInteractable(MenuButton, true);
  nivelPack = levelInPart(shared::ControladorJuego::nivelActual, shared::UIManagerSelScript0::parte);
  if (nivelPack == 50) {
    // The last level of the part has no next level: the solution comes back.
    engine::setActive(NextButton, false);
    engine::setActive(solutionButton, true);
    engine::setActive(botonNumSol, true);
  } else {
    engine::setActive(NextButton, true);
  }
}

void SaveLoadManager::doDesactivarBotones() {
  for (const auto* b : {&MenuButton, &SoundButton, &MusicButton, &RestartButton, &solutionButton})
    setInteractable(*b, false);
  for (const auto* g : {&barra, &barra1, &numSol, &lightBulb}) tint(*g, kGrey);
  tint(botonNumSol, kBadgeOff);
}

void SaveLoadManager::doActivarBotones() {
  for (const auto* b : {&MenuButton, &SoundButton, &MusicButton, &RestartButton, &solutionButton})
    setInteractable(*b, true);
  for (const auto* g : {&barra, &barra1, &numSol, &lightBulb}) tint(*g, kLight);
  tint(botonNumSol, kBadgeOn);
}

bool SaveLoadManager::rateLevel(int nivel) {
  static constexpr int kLevels[] = {10,  20,  30,  40,  60,  70,  80,  90,  110, 120, 130, 140, 160, 170,
                                    180, 190, 260, 270, 280, 290, 410, 420, 430, 440, 460, 470, 480, 490};
  for (int l : kLevels)
    if (l == nivel) return true;
  return false;
}

void SaveLoadManager::doProcessRate() {
  engine::Preferences& prefs = engine().prefs();
  if (prefs.getInt("RateDone", 0) == 1) return;
  const int nivel = shared::ControladorJuego::nivelActual;
  const std::string key = "RateMostrado" + std::to_string(nivel);
  if (!rateLevel(nivel) || prefs.getInt(key, 0) != 0) return;
  shared::ControladorJuego::piezasMovibles = false;
  doDesactivarBotones();
  invoke("showRateUs", 2.0f);
  prefs.setInt(key, 1);
}

void SaveLoadManager::showRateUs() { engine::setActive(cajaRate, true); }

void SaveLoadManager::doNotNow() {
  engine::setActive(cajaRate, false);
  shared::ControladorJuego::piezasMovibles = true;
  doActivarBotones();
}

void SaveLoadManager::doRate() {
  engine().prefs().setInt("RateDone", 1);
  if (!storeUrl.empty()) engine().openUrl(storeUrl);
  engine::setActive(cajaRate, false);
  shared::ControladorJuego::piezasMovibles = true;
  doActivarBotones();
}

// ---------------------------------------------------------------- solutions

void SaveLoadManager::showCredits() {
  const std::string n = std::to_string(numSoluciones);
  setText(textNumSombra, n);
  setText(textNumS, n);
}

void SaveLoadManager::doRecuperarSoluciones() {
  engine::Preferences& prefs = engine().prefs();
  numSoluciones = prefs.getIntIn("NumSoluciones", 6, 0, kMaxCredits);
  showCredits();
  solucionadoAntes = prefs.getInt("Sol" + std::to_string(shared::ControladorJuego::nivelActual), 0);
  if (solucionadoAntes == 1) tint(solutionButton, kBadgeOn);
}

void SaveLoadManager::playBox(GameObject* box, engine::ui::Animator* anim, bool in) {
  if (anim) anim->setBool("completeOff", !in);
  if (box) box->setActive(in);
}

void SaveLoadManager::showSolution() {
  // A second press while asking or showing would pay or swap twice.
  if (solution || (cajaSolution && cajaSolution->activeSelf()) || (cajaNoMore && cajaNoMore->activeSelf())) return;
  shared::ControladorJuego::piezasMovibles = false;
  doDesactivarBotones();
  if (solucionadoAntes == 1) {
    doSolucionLevel();
  } else if (numSoluciones <= 0) {
    playBox(cajaNoMore.get(), noMoreOff.get(), true);
  } else {
    playBox(cajaSolution.get(), solutionOff.get(), true);
  }
}

void SaveLoadManager::okSolution() {
  if (cajaSolution && !cajaSolution->activeSelf()) return;  // already answered
  playBox(cajaSolution.get(), solutionOff.get(), false);
  if (!solution) doSolucionLevel();
}

void SaveLoadManager::cancelSolution() {
  playBox(cajaSolution.get(), solutionOff.get(), false);
  shared::ControladorJuego::piezasMovibles = true;
  doActivarBotones();
}

void SaveLoadManager::closeNoMore() {
  playBox(cajaNoMore.get(), noMoreOff.get(), false);
  shared::ControladorJuego::piezasMovibles = true;
  doActivarBotones();
}

void SaveLoadManager::doSolucionLevel() {
  using C = shared::ControladorJuego;
  if (!solution) {
    solution = true;
    C::chequearFuentes = false;
    C::piezasMovibles = false;
    // The player's board must be safe in the snapshot before it is cleared.
    // The write is atomic; when it fails, the old snapshot (maybe another
    // level's) stays, so nothing is swapped or spent and play goes on.
    if (!doSalvarTablero()) {
      std::cerr << "fontanal: the solution is not shown: the board could not be kept first (" << lastError << ")\n";
      if (auto* t = aviso.get()) {
        t->text = "The solution cannot be shown now: your board could not be saved first.";
        t->gameObject()->setActive(true);
        invoke("doOcultarAviso", 5.0f);
      }
      solution = false;
      C::chequearFuentes = true;
      C::piezasMovibles = true;
      doActivarBotones();
      return;
    }
    C::numFuentes = 0;  // the player's board is counted afresh when it returns
    tint(solutionButton, kBadgeOn);
    engine::setActive(solutionButton, false);
    engine::setActive(botonNumSol, false);
    engine::setActive(backButton, true);
    doBorradoPiezas();
    if (solucionadoAntes != 1) {
      // The credit and the paid mark reach the file in one replacement: a
      // crash between two writes would take the credit and leave the level
      // unpaid, to be charged again.
      engine::Preferences::Batch together(engine().prefs());
      --numSoluciones;
      engine().prefs().setInt("NumSoluciones", numSoluciones);
      showCredits();
      engine().prefs().setInt("Sol" + std::to_string(C::nivelActual), 1);
      solucionadoAntes = 1;
    }
    doCargarSolucion();
  } else {
    C::chequearFuentes = true;
    C::piezasMovibles = true;
    engine::setActive(solutionButton, true);
    engine::setActive(botonNumSol, true);
    engine::setActive(backButton, false);
    solution = false;
    doBorradoPiezas();
    doCargarTablero();
    doActivarBotones();
  }
}

void SaveLoadManager::doOcultarAviso() {
  if (auto* t = aviso.get()) t->gameObject()->setActive(false);
}

void SaveLoadManager::doTestSolution() {
  // The pools of the board it replaces go without counting down: count afresh.
  shared::ControladorJuego::numFuentes = 0;
  doBorradoPiezas();
  doCargarSolucion();
  doActivarBotones();
}

}  // namespace fontanal
