#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/shared/move_history.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "play/background_answer.h"

namespace fontanal {

class MoveBloque;
class SaveLoadManager;

// The player's moves in a play scene: counts them against the level's par on
// the heads-up display, takes them back one by one (the Undo button, Ctrl+Z,
// Backspace), and at completion grades the run in stars, keeps the best
// stars of the level and pays out a solution credit for each panel of ten
// levels newly completed. Retry starts the record afresh.
class MoveHistory : public engine::Behaviour, public shared::MoveHistory {
 public:
  engine::Ref<engine::GameObject> undoButton;
  engine::Ref<engine::GameObject> movesLabel;   // "Moves 3 / par 2"
  engine::Ref<engine::GameObject> starsLabel;   // in the complete box
  engine::Ref<engine::GameObject> resultLabel;  // in the complete box: "3 moves, par 2"
  engine::Ref<engine::GameObject> creditLabel;  // its text
  engine::Ref<engine::GameObject> creditBox;    // in the complete box, shown when a credit was earned
  engine::Ref<MoveBloque> drag;
  engine::Ref<SaveLoadManager> manager;
  int boardSize = 5;  // for the solver, when the catalogue holds no par for the level

  void start() override;
  void update() override;
  // The par is still being worked out by the solver.
  bool parPending() const { return parWork_.pending(); }

  // The Undo button: the last move taken back, if one can be now.
  void doUndo();
  // The Retry button, beside the board's own restart.
  void doReiniciar();
  bool canUndo() const;
  // A hint was shown: the run can earn at most two stars.
  void hintShown();
  void hintWithdrawn();  // the hint asked for found no move

  // A move as the record keeps it: the world places of its lift and drop.
  struct Step {
    engine::Vec3 from{0}, to{0};
  };
  const std::vector<Step>& steps() const { return steps_; }

  FONTANAL_DECLARE_OPERATIONS();

 private:
  // No moves, hints, stars or score yet.
  void clear();
  void takeLandings();
  void score();
  void showCount();

  BackgroundAnswer<int> parWork_;
  std::vector<Step> steps_;
  std::uint64_t seenLandings_ = 0;
  bool scored_ = false;
  engine::KeptComponent<engine::ui::Button> undoButtonComponent_;
};

}  // namespace fontanal
