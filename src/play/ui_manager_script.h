#pragma once
#include <string>

#include "core/shared/ui_manager_script.h"
#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal::engine::ui {
class Animator;
}

namespace fontanal {

// The play scene's heads-up display: menu and home, the sound and music
// switches with their off markers, the two view-turn buttons, and the next
// level. Every scene object it refers to may be absent. On a keyboard, Esc
// presses the menu button (so it does nothing while that is locked) and
// Left / Right press the turn buttons.
class UIManagerScript : public engine::Behaviour, public shared::UIManagerScript {
 public:
  engine::Ref<engine::GameObject> buttonSound, buttonMusic;  // the switches
  engine::Ref<engine::GameObject> soundOff, musicFuera;      // shown over a switch that is off
  engine::Ref<engine::GameObject> botonSolution;             // the designer's solution button
  engine::Ref<engine::GameObject> nextButton;
  engine::Ref<engine::GameObject> menuButton;  // Esc presses it; reads "EDIT" during the designer's test play
  engine::Ref<engine::ui::Animator> completeOff, solutionOff;  // box animators

  // Where menu and home lead (back to the designer during its test play).
  static constexpr const char* kMenuScene = "SelLevel1";
  static constexpr const char* kDesignerScene = "Levelz5";

  void start() override;
  void update() override;

  void botonMenuDown();
  void botonHomeDown();
  void doLoadScene();
  void botonSoundDown();
  void botonMusicDown();
  void RotacionDerecha();
  void RotacionIzquierda();
  // Plays the complete box out and shows the next button.
  void botonCompleteOff();
  // The next level of the part in the part's play scene.
  void botonNextDown();

  // Next level: nivelActual + 1 in the play scene of the current part. Shared
  // with the designer's screen, whose next button does the same.
  static bool doNextLevel(engine::Engine& e);
  // Loads a scene, or reports (stderr) a scene this build lacks; never fails hard.
  static bool loadOrReport(engine::Engine& e, const std::string& scene);

  FONTANAL_DECLARE_OPERATIONS();
};

}  // namespace fontanal
