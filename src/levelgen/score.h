#pragma once
// How hard a board plays, from its shortest solutions and what it asks of
// the player. The formula is written down in docs/levels.md.
#include "levelgen/board.h"
#include "levelgen/solver.h"

namespace fontanal::levelgen {

// What the score is made of, for reports and the generator's gates.
struct ScoreParts {
  int par = 0;
  int branching = 0;   // legal moves on the start board
  int colours = 0;     // water colours the fountains pour
  int stacks = 0;      // par moves that land on another piece
  bool falls = false;  // the solved board's water falls into a centre somewhere
  int decoys = 0;      // movable pieces no par move lifts
  double solutionsAtPar = 1;
};

ScoreParts scoreParts(const Board& board, const Solution& solution);

// 0 for a board without a solution.
double score(const Board& board, const Solution& solution);

}  // namespace fontanal::levelgen
