#include "play/move_history.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "board/move_bloque.h"
#include "core/part_progress.h"
#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/preferences.h"
#include "engine/ui/button.h"
#include "levelgen/solver.h"
#include "play/level_catalogue.h"
#include "play/level_labels.h"
#include "play/level_stars.h"
#include "play/live_board.h"
#include "play/panel_credits.h"
#include "play/save_load_manager.h"

namespace fontanal {

using namespace engine;

FONTANAL_OPERATIONS(MoveHistory, FONTANAL_OP(MoveHistory, doUndo), FONTANAL_OP(MoveHistory, doReiniciar))

namespace {

// Landing places closer than this are the same place (cells are 20 apart,
// levels 8).
constexpr float kSamePlace = 1.0f;

// Enough for every shipped level; a board beyond it plays without par.
constexpr levelgen::SolveLimits kParLimits{12, 500'000, false};

bool samePlace(const Vec3& a, const Vec3& b) { return glm::length(a - b) < kSamePlace; }

GameObject* pieceAt(Engine& e, const Vec3& p) {
  for (GameObject* g : e.findObjectsWithTag("Pieza"))
    if (!g->destroyRequested() && samePlace(g->transform()->position(), p)) return g;
  return nullptr;
}

}  // namespace

void MoveHistory::clear() {
  moves = 0;
  hintsUsed = 0;
  stars = 0;
  steps_.clear();
  scored_ = false;
}

void MoveHistory::start() {
  clear();
  const int level = shared::ControladorJuego::nivelActual;
  par = LevelCatalogue::load(engine().storage(), level).par(level).value_or(-1);
  // No par in the catalogue: the solver finds it from the level's board, on
  // a worker thread, and the count shows it when it comes. One such worker
  // at a time: levels opened in quick succession (tools, tests) do not pile
  // them up, and a level that finds one still busy plays without par.
  if (par < 0 && manager && shared::UIManagerSelScript::var_solucion == 0 && BackgroundAnswer<int>::active() == 0)
    if (auto board = liveBoard(manager->collect(), boardSize); board && !board->cells.empty())
      parWork_.start([b = *board] {
        const levelgen::Solution s = levelgen::solve(b, kParLimits);
        return s.solved && !s.ambiguousOnPath ? s.par : -1;
      });
  if (MoveBloque* d = drag.get()) seenLandings_ = d->landings;
  if (GameObject* c = creditBox.get()) c->setActive(false);
  showCount();
}

void MoveHistory::showCount() {
  std::string t = "Moves " + std::to_string(moves);
  if (par >= 0) t += " / par " + std::to_string(par);
  labels::setText(movesLabel, t);
}

void MoveHistory::takeLandings() {
  MoveBloque* d = drag.get();
  if (!d || d->landings == seenLandings_) return;
  seenLandings_ = d->landings;
  const MoveBloque::Landing& l = d->lastLanding;
  // Undo's own glide adds no move; a drop back where the piece came from is no move.
  if (l.sentBack || samePlace(l.from, l.to)) return;
  // The solution board is only looked at.
  if (manager && manager->solution) return;
  ++moves;
  steps_.push_back({l.from, l.to});
  showCount();
}

bool MoveHistory::canUndo() const {
  using C = shared::ControladorJuego;
  const MoveBloque* d = drag.get();
  if (steps_.empty() || !d || !C::piezasMovibles || C::misionComplete || shared::MoveBloque::MoviendoBloque)
    return false;
  if (manager && manager->solution) return false;
  return true;
}

void MoveHistory::doUndo() {
  if (!canUndo()) return;
  const Step s = steps_.back();
  GameObject* piece = pieceAt(engine(), s.to);
  if (!piece) {
    // The board is no longer the one the record describes.
    steps_.clear();
    return;
  }
  if (drag->sendBack(piece, s.from)) steps_.pop_back();
}

void MoveHistory::doReiniciar() {
  clear();
  if (GameObject* c = creditBox.get()) c->setActive(false);
  showCount();
}

void MoveHistory::hintShown() { ++hintsUsed; }
void MoveHistory::hintWithdrawn() { hintsUsed = std::max(0, hintsUsed - 1); }

void MoveHistory::score() {
  using C = shared::ControladorJuego;
  scored_ = true;
  stars = level_stars::starsFor(moves, par, hintsUsed > 0);
  std::string result = std::to_string(moves) + (moves == 1 ? " move" : " moves");
  if (par >= 0) result += ", par " + std::to_string(par);
  if (hintsUsed > 0) result += hintsUsed == 1 ? " \u00b7 1 hint" : " \u00b7 " + std::to_string(hintsUsed) + " hints";
  labels::setText(resultLabel, result);
  labels::setText(starsLabel, level_stars::text(stars));
  // Designer scenes, and a solution board opened for a look, record nothing
  // of the player's (level selection's var_design: the scene opened).
  if (shared::UIManagerSelScript::var_design != 0 || shared::UIManagerSelScript::var_solucion != 0) return;
  Preferences& prefs = engine().prefs();
  level_stars::record(prefs, C::nivelActual, stars);
  const int part = shared::UIManagerSelScript0::parte;
  const int progress = std::max(recordedProgress(prefs, part), C::nivelActual);
  const int earned = panel_credits::award(prefs, part, progress);
  if (earned > 0) {
    if (manager) manager->doRecuperarSoluciones();
    labels::setText(creditLabel,
                    earned == 1 ? "+1 solution credit!" : "+" + std::to_string(earned) + " solution credits!");
    if (GameObject* c = creditBox.get()) c->setActive(true);
  }
}

void MoveHistory::update() {
  using C = shared::ControladorJuego;
  if (auto p = parWork_.poll()) {
    par = *p;
    showCount();
  }
  takeLandings();
  const Input& in = engine().input();
  if ((in.key(Key::Ctrl) && in.keyDown(Key::Z)) || in.keyDown(Key::Backspace)) doUndo();
  // Grading needs the par: a level finished while it is still being worked
  // out is graded when it comes.
  if (C::misionComplete && !scored_ && C::primeraVez && !parPending()) score();
  if (!C::misionComplete && scored_) scored_ = false;
  if (auto* button = undoButtonComponent_.of(undoButton.get())) button->interactable = canUndo();
}

}  // namespace fontanal
