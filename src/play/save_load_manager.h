#pragma once
#include <string>

#include "core/level_board.h"
#include "core/shared/save_load_manager.h"

namespace fontanal::engine::ui {
class Animator;
class Text;
}  // namespace fontanal::engine::ui

namespace fontanal {

// The play scene's manager: the board on the table (building, clearing and
// saving, from LevelBoard), the level flow around the puzzle (restart,
// closing the complete box, the rate prompt, enabling and disabling the
// controls) and the solutions (credits, the two boxes, swapping to the solved
// board and back). Every scene object it refers to may be absent: what is
// missing is skipped.
class SaveLoadManager : public LevelBoard, public shared::SaveLoadManager {
 public:
  bool solution = false;  // a solution board is on the table
  engine::Ref<engine::GameObject> solutionButton;
  engine::Ref<engine::GameObject> backButton;

  // ---- level flow: the heads-up display's controls and the boxes
  engine::Ref<engine::GameObject> MenuButton, SoundButton, MusicButton, RestartButton, NextButton;
  engine::Ref<engine::GameObject> botonNumSol;    // credit badge (image)
  engine::Ref<engine::GameObject> numSol;         // number on the badge (label)
  engine::Ref<engine::GameObject> lightBulb;      // bulb image on the solution button
  engine::Ref<engine::GameObject> barra, barra1;  // two labels tinted with the controls
  engine::Ref<engine::GameObject> cajaComplete, cajaRate;
  engine::Ref<engine::ui::Animator> completeOff;  // the complete box's animator
  int nivelPack = 0;                              // the open level's position 1..50 in its part
  // The game's store page, opened when the player agrees to rate.
  std::string storeUrl;

  // ---- solutions
  int solucionadoAntes = 0;                                 // the open level's solution is paid for (1)
  engine::Ref<engine::GameObject> textNumSombra, textNumS;  // credit count labels
  engine::Ref<engine::GameObject> cajaSolution, cajaNoMore;
  engine::Ref<engine::ui::Animator> solutionOff, noMoreOff;

  // Builds the board as LevelBoard does, then the rate prompt (level boards
  // only) and the solution controls.
  void start() override;

  // ---- level flow
  void doRestartLevel();
  void botonCompleteOff();
  void doActivarBotones();
  void doDesactivarBotones();
  // The rate prompt on its levels, once each, until the player has rated.
  void doProcessRate();
  void showRateUs();
  void doNotNow();
  void doRate();
  static bool rateLevel(int nivel);

  // ---- solutions
  void doRecuperarSoluciones();
  void showSolution();
  void okSolution();
  void cancelSolution();
  void closeNoMore();  // the no-credits box's close button
  void doSolucionLevel();
  void doTestSolution();
  void doOcultarAviso();  // hides the notice label
  // A line for the player when something they asked for cannot be done.
  engine::Ref<engine::ui::Text> aviso;
  static constexpr int kMaxCredits = 1'000'000;

  FONTANAL_DECLARE_OPERATIONS();

 private:
  void showCredits();
  // Shows or hides a box, playing it in or out on its animator first.
  static void playBox(engine::GameObject* box, engine::ui::Animator* anim, bool in);
};

}  // namespace fontanal
