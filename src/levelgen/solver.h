#pragma once
// Shortest solutions of a board by the moves a player can make.
#include <cstdint>
#include <optional>
#include <vector>

#include "levelgen/board.h"

namespace fontanal::levelgen {

struct SolveLimits {
  int maxDepth = 12;                   // give up beyond this many moves
  std::uint64_t maxNodes = 5'000'000;  // or after this many boards visited
  bool countSolutions = true;          // false: stop at the first shortest solution (hints)
};

struct Solution {
  bool solved = false;                    // a complete board was reached within the limits
  bool ambiguousOnPath = false;           // some board on the way was ambiguous (never ship)
  int par = -1;                           // fewest moves to complete; 0 when already complete
  std::vector<Move> moves;                // one par solution
  std::uint64_t solutionsAtPar = 0;       // distinct move lists of length par
  std::uint64_t solutionsAtParPlus1 = 0;  // distinct move lists of length par + 1
  std::uint64_t nodes = 0;                // boards visited
  bool countsComplete = false;            // the two counts are exact (limits not hit while counting)
  std::uint64_t ambiguousBoards = 0;      // boards met within par + 1 moves that the model calls ambiguous
};

Solution solve(const Board& start, const SolveLimits& limits = {});

// Only the first move of a shortest solution (the hint); nullopt when none
// is found within the limits or the board is already complete.
std::optional<Move> nextMove(const Board& start, const SolveLimits& limits = {});

// Toward a known solved board (a level's solution, for hints): A* with the
// pieces not yet where `goal` has them as its estimate, so it looks at few
// boards even for long solutions. `moves` is a shortest way to `goal`, or to a
// complete board met first (then possibly not the shortest to any complete
// board: par here is that way's length). No counts. Unsolved when `goal` does
// not complete, holds pieces `start` lacks, or lies beyond the limits.
Solution solveToward(const Board& start, const Board& goal, const SolveLimits& limits = {});
std::optional<Move> nextMoveToward(const Board& start, const Board& goal, const SolveLimits& limits = {});

// Counts saturate here rather than wrap.
inline constexpr std::uint64_t kCountCap = ~std::uint64_t{0};

}  // namespace fontanal::levelgen
