/*
 * Replays a solution's par moves on a copy of the board to gather the facts behind a difficulty
 * figure, then weighs them into one number. Colours, movable pieces and branching come from the
 * start board, while falls needs the board after the last move.
 */
#include "levelgen/score.h"

#include <cmath>
#include <set>

#include "levelgen/model.h"

namespace fontanal::levelgen {

ScoreParts scoreParts(const Board& board, const Solution& solution) {
  ScoreParts p;
  p.par = solution.par;
  p.branching = static_cast<int>(legalMoves(board).size());
  std::set<int> colours;
  int movable = 0;
  for (const auto& stack : board.cells)
    for (const Piece& piece : stack) {
      const PieceFacts f = factsOf(piece);
      if (f.fountain) colours.insert(f.colour);
      if (f.movable) ++movable;
    }
  p.colours = static_cast<int>(colours.size());
  // Follow the par moves, noting landings on pieces and which pieces moved
  // (a piece is known by the cell and level it started from).
  Board b = board;
  std::vector<std::vector<int>> origin(b.cells.size());
  int next = 0;
  // Ids run bottom to top, so each list's back is its cell's top piece.
  for (std::size_t c = 0; c < b.cells.size(); ++c)
    for (std::size_t k = 0; k < b.cells[c].size(); ++k) origin[c].push_back(next++);
  std::set<int> moved;
  for (const Move& m : solution.moves) {
    auto& from = origin[static_cast<std::size_t>(m.from.row * b.size + m.from.col)];
    auto& to = origin[static_cast<std::size_t>(m.to.row * b.size + m.to.col)];
    if (from.empty()) break;  // not a list for this board
    if (!to.empty()) ++p.stacks;
    moved.insert(from.back());
    to.push_back(from.back());
    from.pop_back();
    b = apply(b, m);
  }
  p.falls = simulate(b).falls;
  // `moved` is a set, so a piece lifted twice still counts once.
  p.decoys = movable - static_cast<int>(moved.size());
  // Solving without counting leaves 0 here; 1 makes the log2 term in score vanish.
  p.solutionsAtPar = static_cast<double>(solution.solutionsAtPar == 0 ? 1 : solution.solutionsAtPar);
  return p;
}

double score(const Board& board, const Solution& solution) {
  if (!solution.solved) return 0;
  const ScoreParts p = scoreParts(board, solution);
  // Par 4, 7 legal moves, 2 colours, 1 stack, falls, 1 decoy, 4 solutions: 40 + 6 + 3 + 2 + 3 +
  // 1.5 - 4 = 51.5.
  return 10.0 * p.par + 2.0 * std::log2(1.0 + p.branching) + 3.0 * std::max(0, p.colours - 1) + 2.0 * p.stacks +
         (p.falls ? 3.0 : 0.0) + 1.5 * p.decoys - 2.0 * std::log2(p.solutionsAtPar);
}

}  // namespace fontanal::levelgen
