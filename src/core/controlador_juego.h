#pragma once
#include "core/shared/controlador_juego.h"
#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// The completion controller of a play scene: resets the level values when the
// scene is created, shows the rotation hint on chosen levels, and every 51
// counted frames decides whether the level is complete.
class ControladorJuego : public engine::Behaviour, public shared::ControladorJuego {
 public:
  engine::Template objComplete1;  // cloned at the origin once the level is complete
  // Controls disabled on completion: two buttons, two images and a text label.
  engine::Ref<engine::GameObject> menubutton;  // heads-up display's menu button
  engine::Ref<engine::GameObject> botonSolutions;
  engine::Ref<engine::GameObject> bulb;          // bulb image on the solution button
  engine::Ref<engine::GameObject> botonNumSol;   // badge of the solution credits
  engine::Ref<engine::GameObject> numSol;        // number on that badge
  engine::Ref<engine::GameObject> cajaComplete;  // level-complete box, inactive until shown
  engine::Ref<engine::GameObject> helpRotate;    // rotation hint
  int contadorUpdate = 0;
  engine::Ref<engine::GameObject> completado;  // the completion clone of this run

  void awake() override;
  void start() override;
  void update() override;

  void doLevelComplete();
  void doQuitaBotones();
  void mostrarComplete();
  void doTestComplete();
  // A restart leaves the completed run: its clone goes and the box due in the
  // 4 seconds is no longer shown.
  void quitaCompletado();

  // Levels on which the rotation hint shows again even after the first turn.
  static bool hintLevel(int nivel);

  FONTANAL_DECLARE_OPERATIONS();
};

}  // namespace fontanal
