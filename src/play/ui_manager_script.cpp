/*
 * Runs the play scene's on-screen controls. At start the saved sound and music settings become
 * flags and off markers, and the two switch handlers later change flag, saved value and marker
 * together. Turn requests are only raised as flags for other code to act on. Scene changes all
 * pass through loadOrReport, and what the next scene must know (design mode, level number) is
 * written to shared statics before the load.
 */
#include "play/ui_manager_script.h"

#include <iostream>

#include "audio/audio_manager0.h"
#include "audio/new_audio_manager.h"
#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_script_design.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace fontanal {

FONTANAL_OPERATIONS(UIManagerScript, FONTANAL_OP(UIManagerScript, botonMenuDown),
                    FONTANAL_OP(UIManagerScript, botonHomeDown), FONTANAL_OP(UIManagerScript, doLoadScene),
                    FONTANAL_OP(UIManagerScript, botonSoundDown), FONTANAL_OP(UIManagerScript, botonMusicDown),
                    FONTANAL_OP(UIManagerScript, RotacionDerecha), FONTANAL_OP(UIManagerScript, RotacionIzquierda),
                    FONTANAL_OP(UIManagerScript, botonCompleteOff), FONTANAL_OP(UIManagerScript, botonNextDown))

void UIManagerScript::start() {
  // Design mode (part selection's var_design), not level selection's
  // designer-scene choice of the same name.
  engine::setActive(botonSolution, shared::UIManagerSelScript0::var_design == 1);
  // Both settings default to 1, so with nothing saved sound and music count as on and both markers
  // are hidden.
  engine::Preferences& prefs = engine().prefs();
  sonidoFuen = prefs.getInt("Soundlevel", 1);
  engine::setActive(soundOff, sonidoFuen != 1);
  musicLevel = prefs.getInt("MusicaON", 1);
  engine::setActive(musicFuera, musicLevel != 1);
  // Both boxes use the same animator flag name. Clearing it here undoes nothing visible by itself;
  // botonCompleteOff sets it again on the complete box alone.
  for (const auto& a : {completeOff, solutionOff})
    if (a) a->setBool("completeOff", false);
  if (shared::UIManagerScriptDesign::probando)
    if (engine::GameObject* m = menuButton.get())
      if (auto* t = m->getComponentInChildren<engine::ui::Text>()) t->text = "EDIT";
}

void UIManagerScript::update() {
  const engine::Input& in = engine().input();
  if (in.keyDown(engine::Key::Escape))
    if (engine::GameObject* m = menuButton.get())
      if (auto* b = m->getComponentInChildren<engine::ui::Button>(true)) b->click();
  // The arrows call the handlers directly, so unlike Esc they do not depend on a button being
  // there.
  if (in.keyDown(engine::Key::Left)) RotacionIzquierda();
  if (in.keyDown(engine::Key::Right)) RotacionDerecha();
}

// A failed load is reported and returned as false, so callers may ignore the result, as the
// handlers here do.
bool UIManagerScript::loadOrReport(engine::Engine& e, const std::string& scene) {
  if (e.loadScene(scene)) return true;
  std::cerr << "fontanal: scene '" << scene << "' is not in this build\n";
  return false;
}

void UIManagerScript::botonMenuDown() { doLoadScene(); }
void UIManagerScript::botonHomeDown() { doLoadScene(); }
void UIManagerScript::doLoadScene() {
  // During a test play both menu and home end here. var_design has to be set before the load, and
  // the early return keeps the menu scene from being requested as well.
  if (shared::UIManagerScriptDesign::probando) {
    // Back to the designer, which rebuilds the board it saved for this play
    // (level selection's var_design: the designer scene).
    shared::UIManagerSelScript::var_design = 1;
    loadOrReport(engine(), kDesignerScene);
    return;
  }
  loadOrReport(engine(), kMenuScene);
}

void UIManagerScript::botonSoundDown() {
  // Only 0 turns to 1; a value other than 0 turns to 0.
  sonidoFuen = sonidoFuen == 0 ? 1 : 0;
  engine().prefs().setInt("Soundlevel", sonidoFuen);
  engine::setActive(soundOff, sonidoFuen == 0);
  // Off means silent now: an effect still sounding is cut.
  if (sonidoFuen == 0)
    if (NewAudioManager* nam = NewAudioManager::nam()) nam->StopSound();
}

void UIManagerScript::botonMusicDown() {
  // Each branch saves the new value before changedVolume is raised below, so code reacting to that
  // flag finds the current setting.
  if (musicLevel != 0) {
    engine::setActive(musicFuera, true);
    musicLevel = 0;
    engine().prefs().setInt("MusicaON", 0);
  } else {
    musicLevel = 1;
    engine().prefs().setInt("MusicaON", 1);
    engine::setActive(musicFuera, false);
  }
  // The menu music reads the switch; a live menu manager applies it next frame.
  AudioManager0::changedVolume = true;
}

// A request flag, not a counter: pressing twice before it is consumed still asks for one turn.
// Nothing in this class clears it.
void UIManagerScript::RotacionDerecha() { giroDerecha = true; }
void UIManagerScript::RotacionIzquierda() { giroIzda = true; }

// The next button appears even when there is no animator to play the box out.
void UIManagerScript::botonCompleteOff() {
  if (completeOff) completeOff->setBool("completeOff", true);
  engine::setActive(nextButton, true);
}

// The level number is raised before the load so that the new scene starts with it: 7 becomes 8,
// then the scene for the current parte is loaded.
bool UIManagerScript::doNextLevel(engine::Engine& e) {
  shared::ControladorJuego::nivelActual += 1;
  return loadOrReport(e, std::string(playSceneOfPart(shared::UIManagerSelScript0::parte)));
}

void UIManagerScript::botonNextDown() { doNextLevel(engine()); }

}  // namespace fontanal
