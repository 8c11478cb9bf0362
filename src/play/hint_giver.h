#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "levelgen/board.h"
#include "levelgen/solver.h"
#include "play/background_answer.h"

namespace fontanal {

class MoveBloque;
class MoveHistory;
class SaveLoadManager;

// The Hint button (and the H key): the next move of a shortest solution from
// the board as it stands. The solver runs on a worker thread on a copy of
// the board, so a slow answer never stalls a frame: meanwhile the button
// shows a spinner. The answer makes the piece to lift glow and marks where
// it goes, until the player next moves. A hint counts against the stars.
class HintGiver : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> hintButton;
  engine::Ref<engine::GameObject> hintLabel;  // the button's caption
  engine::Ref<MoveBloque> drag;
  engine::Ref<SaveLoadManager> manager;
  engine::Ref<MoveHistory> history;
  engine::Template brillo{"fx.PistaBrillo"};    // the glow, a child of the piece to lift
  engine::Template destino{"fx.PistaDestino"};  // the mark where it goes, at the landed root
  int boardSize = 5;
  levelgen::SolveLimits limits{12, 3'000'000, false};
  // Headless runs step frames faster than real time: there the answer is
  // awaited in the frame that asked, so a scripted run plays the same every time.
  static inline bool answerInFrame = false;

  void update() override;

  void doPista();
  bool canHint() const;
  bool busy() const { return work_.pending(); }
  // The move on show, if any.
  const std::optional<levelgen::Move>& shown() const { return shown_; }

  FONTANAL_DECLARE_OPERATIONS();

 private:
  void take(std::optional<levelgen::Move> move);
  void clear();
  void caption(const std::string& text);

  BackgroundAnswer<std::optional<levelgen::Move>> work_;
  levelgen::Board asked_;
  std::uint64_t askedLandings_ = 0;
  int askedMoves_ = 0;
  std::optional<levelgen::Move> shown_;
  std::uint64_t shownLandings_ = 0;
  int shownMoves_ = 0;
  engine::Ref<engine::GameObject> glow_, mark_, piece_;
  int framesWaited_ = 0;
  int noHintFrames_ = 0;
  bool counted_ = false;  // the pending ask was counted as a hint used
  engine::KeptComponent<engine::ui::Button> hintButtonComponent_;
};

}  // namespace fontanal
