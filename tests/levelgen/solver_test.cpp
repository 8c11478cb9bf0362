// The solver against brute force: par, and the number of move lists of
// length par and par + 1, counted by trying every sequence of moves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "levelgen/board_of.h"
#include "levelgen/model.h"
#include "levelgen/solver.h"

using namespace fontanal::levelgen;

namespace {

using fontanal::levelgen::testing::boardOf;
using fontanal::levelgen::testing::Placed;

// Move lists of exactly `length` moves whose first complete board is the last.
std::uint64_t bruteCount(const Board& b, int length) {
  if (simulate(b).complete()) return length == 0 ? 1 : 0;
  if (length == 0) return 0;
  std::uint64_t n = 0;
  for (const Move& m : legalMoves(b)) n += bruteCount(apply(b, m), length - 1);
  return n;
}

int brutePar(const Board& b, int limit) {
  for (int d = 0; d <= limit; ++d)
    if (bruteCount(b, d) > 0) return d;
  return -1;
}

// A fountain, a pool, a gap of two cells between; two loose straights and
// a third lying across the flow.
Board twoChannels() {
  return boardOf(5, {{0, 2, "Hierba1_3Azul", "Y"},
                     {3, 2, "CubFuenteG1Col1"},
                     {4, 4, "CanalRecto24"},
                     {0, 0, "CanalRecto13"},
                     {4, 0, "CanalRecto13"}});
}

// The fountain stands one level up: a centre channel beside it takes the
// fall and hands it on to the pool; a straight would not.
Board fallAndStack() {
  return boardOf(5, {{0, 2, "BloqueFijo", "Y"},
                     {0, 2, "Hierba1_3Verde", "Y"},
                     {2, 2, "CubFuenteG2Col2"},
                     {4, 0, "CanalCentro3"},
                     {4, 4, "CanalRecto13"}});
}

}  // namespace

TEST(Solver, AgreesWithBruteForce) {
  for (const Board& b : {twoChannels(), fallAndStack()}) {
    const int par = brutePar(b, 3);
    ASSERT_GT(par, 0);
    const Solution s = solve(b);
    ASSERT_TRUE(s.solved);
    EXPECT_EQ(s.par, par);
    EXPECT_TRUE(s.countsComplete);
    EXPECT_EQ(s.solutionsAtPar, bruteCount(b, par));
    EXPECT_EQ(s.solutionsAtParPlus1, bruteCount(b, par + 1));
    // The list it gives is a solution of that length, every move legal.
    ASSERT_EQ(static_cast<int>(s.moves.size()), par);
    Board at = b;
    for (const Move& m : s.moves) {
      const auto legal = legalMoves(at);
      ASSERT_NE(std::find(legal.begin(), legal.end(), m), legal.end());
      at = apply(at, m);
    }
    EXPECT_TRUE(simulate(at).complete());
    // The hint starts a shortest solution.
    const auto hint = nextMove(b);
    ASSERT_TRUE(hint);
    EXPECT_EQ(solve(apply(b, *hint)).par, par - 1);
  }
}

TEST(Solver, CompleteBoardsAndLimits) {
  Board done = twoChannels();
  done.at({0, 0}).clear();
  done.at({4, 0}).clear();
  done.at({1, 2}).push_back({"CanalRecto13", "N"});
  done.at({2, 2}).push_back({"CanalRecto13", "N"});
  const Solution zero = solve(done);
  EXPECT_TRUE(zero.solved);
  EXPECT_EQ(zero.par, 0);
  EXPECT_FALSE(nextMove(done));

  // Too shallow a search finds nothing and says so.
  const Solution shallow = solve(twoChannels(), {.maxDepth = 1});
  EXPECT_FALSE(shallow.solved);
  EXPECT_EQ(shallow.par, -1);
  const Solution few = solve(twoChannels(), {.maxDepth = 12, .maxNodes = 10});
  EXPECT_FALSE(few.solved);
  EXPECT_LE(few.nodes, 10u);

  // What is no board of the game is refused, not read past its end.
  Board big(8);
  big.at({7, 7}).push_back({"CanalRecto13", "N"});
  EXPECT_FALSE(solve(big).solved);
  EXPECT_TRUE(simulate(big).ambiguous);
  Board tall = twoChannels();
  for (int k = 0; k < 8; ++k) tall.at({4, 4}).push_back({"BloqueFijo", "Y"});
  EXPECT_FALSE(solve(tall).solved);
  EXPECT_TRUE(simulate(tall).ambiguous);

  // No loose piece at all: nothing to search.
  const Solution stuck = solve(boardOf(5, {{0, 2, "Hierba1_3Azul", "Y"}, {3, 2, "CubFuenteG1Col1"}}));
  EXPECT_FALSE(stuck.solved);
  EXPECT_EQ(stuck.nodes, 1u);
}

TEST(Solver, TowardASolvedBoardTakesAShortestWayThere) {
  // Level-8-like: four loose straights, the solution known.
  Board start = boardOf(5, {{0, 0, "Hierba1_3Azul", "Y"},
                            {4, 0, "CubFuenteG1Col1"},
                            {1, 4, "CanalRecto13"},
                            {2, 4, "CanalRecto13"},
                            {3, 4, "CanalRecto13"},
                            {4, 4, "CanalRecto24"}});
  Board goal = start;
  for (int c = 1; c <= 3; ++c) goal.at({c, 4}).clear();
  for (int c = 1; c <= 3; ++c) goal.at({c, 0}).push_back({"CanalRecto13", "N"});
  ASSERT_TRUE(simulate(goal).complete());
  const Solution bfs = solve(start);
  const Solution toward = solveToward(start, goal);
  ASSERT_TRUE(toward.solved);
  EXPECT_EQ(toward.par, bfs.par);  // here the solution board is the nearest complete one
  EXPECT_LT(toward.nodes, bfs.nodes);
  Board at = start;
  for (const Move& m : toward.moves) at = apply(at, m);
  EXPECT_TRUE(simulate(at).complete());
  ASSERT_TRUE(nextMoveToward(start, goal));
  // A goal that does not complete, or holds pieces the start lacks, gives nothing.
  Board wrong = goal;
  wrong.at({4, 0}).back().name = "CubFuenteG1Col2";
  EXPECT_FALSE(solveToward(start, wrong).solved);
  Board open = start;
  open.at({2, 2}).push_back({"CanalCruz", "N"});
  EXPECT_FALSE(solveToward(start, open).solved);
  EXPECT_FALSE(solveToward(start, start).solved);  // reaches its goal, which is not complete
}
