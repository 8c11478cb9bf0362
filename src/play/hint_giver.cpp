#include "play/hint_giver.h"

#include <chrono>

#include "board/move_bloque.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/move_bloque.h"
#include "engine/ui/button.h"
#include "play/level_labels.h"
#include "play/live_board.h"
#include "play/move_history.h"
#include "play/save_load_manager.h"

namespace fontanal {

using namespace engine;

FONTANAL_OPERATIONS(HintGiver, FONTANAL_OP(HintGiver, doPista))

namespace {
constexpr const char* kCaption = "HINT";
constexpr int kNoHintFrames = 90;

GameObject* pieceAt(Engine& e, const Vec3& p) {
  for (GameObject* g : e.findObjectsWithTag("Pieza"))
    if (!g->destroyRequested() && glm::length(g->transform()->position() - p) < 1.0f) return g;
  return nullptr;
}
}  // namespace

bool HintGiver::canHint() const {
  using C = shared::ControladorJuego;
  if (busy() || !C::piezasMovibles || C::misionComplete || shared::MoveBloque::MoviendoBloque) return false;
  if (manager && manager->solution) return false;
  return manager != nullptr;
}

void HintGiver::caption(const std::string& text) { labels::setText(hintLabel, text); }

void HintGiver::doPista() {
  if (!canHint()) return;
  clear();
  auto board = liveBoard(manager->collect(), boardSize);
  if (!board) {
    caption("NO HINT");
    noHintFrames_ = kNoHintFrames;
    return;
  }
  asked_ = *board;
  askedLandings_ = drag ? drag->landings : 0;
  askedMoves_ = history ? history->moves : 0;
  framesWaited_ = 0;
  // Asking is what counts against the stars, so a level finished before a
  // slow answer arrives still knows a hint was asked for.
  if (history) history->hintShown();
  counted_ = true;
  const levelgen::SolveLimits limits = this->limits;
  // The copy of the board is the worker's own: nothing of the scene is touched off the main thread.
  work_.start([b = asked_, limits] { return levelgen::nextMove(b, limits); });
  // A quick answer shows in the frame it was asked in.
  if (auto a = work_.waitFor(answerInFrame ? std::chrono::hours(1) : std::chrono::milliseconds(4))) take(*a);
}

void HintGiver::take(std::optional<levelgen::Move> move) {
  const bool stale = (drag && drag->landings != askedLandings_) || (history && history->moves != askedMoves_);
  if (stale || shared::ControladorJuego::misionComplete || (manager && manager->solution)) {
    caption(kCaption);
    return;
  }
  if (!move) {
    // Nothing was shown: the ask does not count.
    if (history && counted_) history->hintWithdrawn();
    counted_ = false;
    caption("NO HINT");
    noHintFrames_ = kNoHintFrames;
    return;
  }
  caption(kCaption);
  const auto& from = asked_.at(move->from);
  if (from.empty()) return;
  GameObject* piece = pieceAt(engine(), rootOf(asked_, move->from, static_cast<int>(from.size()) - 1));
  if (!piece) return;
  shown_ = move;
  piece_ = piece;
  shownLandings_ = drag ? drag->landings : 0;
  shownMoves_ = history ? history->moves : 0;
  if (GameObject* g = engine().instantiate(brillo, piece->transform()->position(), Vec3(0), piece->transform())) {
    g->transform()->setLocalPosition(Vec3(0));
    g->transform()->setLocalScale(Vec3(1));  // the piece's own units
    glow_ = g;
  }
  // The root a dropped piece would come to rest at: one level over the stack
  // there (the lifted piece itself when it goes back onto its own stack is
  // never part of a shortest solution).
  const int level = static_cast<int>(asked_.at(move->to).size());
  if (GameObject* m = engine().instantiate(destino, rootOf(asked_, move->to, level), Vec3(0))) mark_ = m;
}

void HintGiver::clear() {
  if (GameObject* g = glow_.get(); g && !g->destroyRequested()) engine().destroy(g);
  if (GameObject* m = mark_.get(); m && !m->destroyRequested()) engine().destroy(m);
  glow_.reset();
  mark_.reset();
  piece_.reset();
  shown_.reset();
}

void HintGiver::update() {
  using C = shared::ControladorJuego;
  if (busy()) {
    ++framesWaited_;
    if (auto a = work_.poll()) {
      take(*a);
    } else {
      static const char* kSpin[] = {".", "..", "..."};
      caption(kSpin[(framesWaited_ / 8) % 3]);
    }
  }
  if (shown_) {
    // Until the player moves: any landing, an undo, a retry, or the level's end.
    const bool moved = (drag && drag->landings != shownLandings_) || (history && history->moves != shownMoves_);
    if (moved || !piece_ || piece_->destroyRequested() || C::misionComplete || (manager && manager->solution)) clear();
  }
  if (noHintFrames_ > 0 && --noHintFrames_ == 0) caption(kCaption);
  if (engine().input().keyDown(Key::H)) doPista();
  if (auto* button = hintButtonComponent_.of(hintButton.get())) button->interactable = canHint() || busy();
}

}  // namespace fontanal
