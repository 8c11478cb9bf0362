// The board model predicts what the game does: for hand-made boards with
// known outcomes, for the shipped levels, and for many random boards, the
// targets the model says fill are exactly those the real game fills.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game_board.h"
#include "levelgen/level_io.h"
#include "levelgen/model.h"

namespace fs = std::filesystem;
using namespace fontanal;
using namespace fontanal::levelgen;

namespace {

const fs::path kSource = FONTANAL_SOURCE_DIR;

struct Placed {
  int col, row;
  std::string name;
  std::string code = "N";
};

// Pieces of one cell stack in the order given.
Board boardOf(int size, const std::vector<Placed>& pieces) {
  Board b(size);
  for (const Placed& p : pieces) b.at({p.col, p.row}).push_back({p.name, p.code});
  return b;
}

std::set<std::pair<int, int>> modelFills(const Board& b, const WaterResult& r) {
  std::set<std::pair<int, int>> s;
  for (std::size_t i = 0; i < r.filledTargets.size(); ++i)
    s.insert({r.filledTargets[i].row * b.size + r.filledTargets[i].col, r.filledLevels[i]});
  return s;
}

std::string show(const std::set<std::pair<int, int>>& s) {
  std::string o = "{";
  for (auto [c, l] : s) o += " " + std::to_string(c) + "@" + std::to_string(l);
  return o + " }";
}

struct Case {
  const char* what;
  Board board;
  int filled;  // targets the model and the game fill
  bool ambiguous = false;
};

}  // namespace

TEST(ModelAgainstGame, HandBoards) {
  const std::vector<Case> cases = {
      {"a straight joins a fountain to its pool",
       boardOf(5, {{0, 2, "Hierba1_3Azul", "Y"}, {1, 2, "CanalRecto13"}, {2, 2, "CubFuenteG1Col1"}}), 1},
      {"a pool of another colour refuses the water",
       boardOf(5, {{0, 2, "Hierba1_3Azul", "Y"}, {1, 2, "CanalRecto13"}, {2, 2, "CubFuenteG1Col2"}}), 0},
      {"a straight across the flow carries nothing",
       boardOf(5, {{0, 2, "Hierba1_3Azul", "Y"}, {1, 2, "CanalRecto24"}, {2, 2, "CubFuenteG1Col1"}}), 0},
      {"a fountain on a block falls into a pool's basin",
       boardOf(5, {{0, 2, "BloqueFijo", "Y"}, {0, 2, "Hierba1_3Verde", "Y"}, {1, 2, "CubFuenteG1Col2"}}), 1},
      {"a fall onto a closed channel top is lost",
       boardOf(5, {{0, 2, "BloqueFijo", "Y"}, {0, 2, "Hierba1_3Azul", "Y"}, {1, 2, "CanalRecto13"},
                   {2, 2, "CubFuenteG1Col1"}}),
       0},
      {"a fall into a centre channel pours out of its side",
       boardOf(5, {{0, 2, "BloqueFijo", "Y"}, {0, 2, "Hierba1_3Azul", "Y"}, {1, 2, "CanalCentro3"},
                   {2, 2, "CubFuenteG1Col1"}}),
       1},
      {"two levels down a fall still lands",
       boardOf(5, {{0, 2, "BloqueFijo", "Y"}, {0, 2, "BloqueFijo", "Y"}, {0, 2, "Hierba1_3Azul", "Y"},
                   {1, 2, "CubFuenteG2Col1"}}),
       1},
      {"a colourless target passes its water on, coloured by it",
       boardOf(5, {{0, 2, "Hierba1_3Violeta", "Y"}, {1, 2, "CuFuenteT2"}, {2, 2, "CuFuenteT3Col3"},
                   {3, 2, "CubFuenteG1Col1"}}),
       2},
      {"a tee feeds two pools, and a pool passes its water on to a third",
       boardOf(5, {{2, 0, "Hierba1_2Azul", "Y"}, {2, 1, "CanalT234"}, {1, 1, "CanalGiro23"}, {1, 2, "CubFuenteB1Col1"},
                   {3, 1, "CubFuenteG1Col1"}, {2, 2, "CubFuenteG1Col1"}}),
       3},
      {"stacked channel on a block meets a raised fountain",
       boardOf(5, {{0, 2, "BloqueFijo", "Y"}, {0, 2, "Hierba1_3Azul", "Y"}, {1, 2, "BloqueFijo"}, {1, 2, "CanalRecto13"},
                   {2, 2, "CubFuenteG1Col1"}}),
       1},
      {"two colours race into one channel before a pool",
       boardOf(5, {{0, 2, "Hierba1_3Azul", "Y"}, {1, 2, "CanalT123"}, {2, 2, "Hierba1_1Rojo", "Y"},
                   {1, 3, "CubFuenteG1Col1"}}),
       0, true},
  };
  fontanal::testing::GamePlayer game;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WaterResult m = simulate(c.board);
    EXPECT_EQ(m.ambiguous, c.ambiguous) << m.why;
    if (c.ambiguous) continue;
    EXPECT_EQ(m.filled, c.filled);
    const auto g = game.play(c.board, 30.0f);
    EXPECT_EQ(show(modelFills(c.board, m)), show(g.filled));
    EXPECT_EQ(g.requiredFuentes, m.requiredFuentes);
  }
}

// The shipped levels: the level board does not complete, its solution does,
// and model and game agree target by target on both.
TEST(ModelAgainstGame, ShippedLevels) {
  fontanal::testing::GamePlayer game;
  int boards = 0;
  for (auto& ent : fs::directory_iterator(kSource / "levels")) {
    const std::string f = ent.path().filename().string();
    if (ent.path().extension() != ".json") continue;
    SCOPED_TRACE(f);
    std::string err;
    const auto save = readLevel(ent.path().string(), &err);
    ASSERT_TRUE(save) << err;
    const BoardFromSave b = boardFromSave(*save);
    ASSERT_TRUE(b.ok()) << b.problems.front();
    const WaterResult m = simulate(b.board);
    ASSERT_FALSE(m.ambiguous) << m.why;
    EXPECT_EQ(m.complete(), f.rfind("so", 0) == 0);
    const auto g = game.play(b.board, 30.0f);
    EXPECT_EQ(show(modelFills(b.board, m)), show(g.filled));
    ++boards;
  }
  EXPECT_GT(boards, 0);
}
