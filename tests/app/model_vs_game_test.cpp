// The board model predicts what the game does: for hand-made boards with
// known outcomes, for the shipped levels, and for many random boards, the
// targets the model says fill are exactly those the real game fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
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

// ---------------------------------------------------------------- random boards

namespace {

#ifdef FONTANAL_SANITIZE
constexpr int kRandomBoards = 40;
#else
constexpr int kRandomBoards = 360;
#endif

const char* const kColourName[5] = {"", "Azul", "Verde", "Violeta", "Rojo"};

// Boards of every pack's kinds: fountains of several colours (some raised on
// blocks, so they fall), channels of every shape, centre channels, coloured
// and colourless targets, pools of every kind, blocks and stacks, taps,
// straights and switch blocks. Dense enough that water meets most pieces.
class RandomBoards {
 public:
  explicit RandomBoards(std::uint32_t seed) : rng_(seed) {}

  Board next() {
    const int size = 5 + pick(3);
    Board b(size);
    // Taps, straights and switch blocks still pour blue whatever feeds them
    // (a fault being mended elsewhere): boards that hold them use blue only.
    const bool scanned = pick(5) == 0;
    const int colours = scanned ? 1 : 1 + pick(3);
    std::vector<int> palette;
    for (int c = 1; c <= 4; ++c) palette.push_back(c);
    if (!scanned) std::shuffle(palette.begin(), palette.end(), rng_);
    palette.resize(static_cast<std::size_t>(colours));
    auto colour = [&] { return palette[static_cast<std::size_t>(pick(colours))]; };

    const int cells = size * size;
    const int fountains = 1 + pick(3);
    for (int i = 0; i < fountains; ++i) {
      auto& stack = b.cells[static_cast<std::size_t>(pick(cells))];
      if (!stack.empty()) continue;
      for (int k = pick(4) == 0 ? 1 + pick(2) : 0; k > 0; --k) stack.push_back({"BloqueFijo", "Y"});
      static const char* kSides[] = {"1_1", "1_2", "1_3", "1_4", "2_13", "2_24", "2_12", "2_23", "2_34", "2_41",
                                     "3_123", "3_234", "3_341", "3_412", "4_1234"};
      static const char* kFamilies[] = {"Hierba", "Tierra", "Bloque"};
      std::string name = pick(6) == 0 ? "LadrilloFuente_" + std::to_string(1 + pick(4))
                                      : std::string(kFamilies[pick(3)]) + kSides[pick(15)];
      stack.push_back({name + kColourName[colour()], "Y"});
    }
    // Networks: from every fountain, pieces that water may run into, often
    // open on the facing side, now and then at another height.
    for (int c = 0; c < cells; ++c) {
      const auto stack = b.cells[static_cast<std::size_t>(c)];
      if (stack.empty() || !factsOf(stack.back()).fountain) continue;
      grow(b, {c % size, c / size}, static_cast<int>(stack.size()) - 1, 6 + pick(6), colour, scanned);
    }
    const int pieces = cells * (10 + pick(25)) / 100;
    for (int i = 0; i < pieces; ++i) {
      auto& stack = b.cells[static_cast<std::size_t>(pick(cells))];
      if (stack.size() >= 3) continue;
      if (!stack.empty() && !factsOf(stack.back()).takesDrop) continue;
      // Water pieces stand on blocks or channels now and then.
      if (stack.empty() && pick(5) == 0) stack.push_back({pick(2) ? "BloqueFijo" : "CanalRecto13", pick(2) ? "Y" : "N"});
      stack.push_back(randomPiece(colour(), scanned));
    }
    return b;
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

  static CellPos step(CellPos p, int k) {
    return k == 1 ? CellPos{p.col - 1, p.row} : k == 2 ? CellPos{p.col, p.row + 1} : k == 3 ? CellPos{p.col + 1, p.row}
                                                                                           : CellPos{p.col, p.row - 1};
  }

  // From the piece at (p, level), puts pieces beside its open sides and
  // goes on from them, `budget` pieces in all.
  template <class Colour>
  void grow(Board& b, CellPos p, int level, int budget, Colour& colour, bool scanned) {
    std::vector<std::pair<CellPos, int>> todo = {{p, level}};
    while (!todo.empty() && budget > 0) {
      const auto [at, lv] = todo.back();
      todo.pop_back();
      const PieceFacts f = factsOf(b.at(at)[static_cast<std::size_t>(lv)]);
      for (int k = 1; k <= 4 && budget > 0; ++k) {
        if (!(f.fountain ? f.pours[k] : f.open[k]) || pick(4) == 0) continue;
        const CellPos q = step(at, k);
        if (!b.inside(q) || !b.at(q).empty()) continue;
        auto& stack = b.at(q);
        // Mostly the same level; sometimes one lower (a fall) or raised.
        const int target = std::max(0, lv + (pick(4) == 0 ? -1 : pick(6) == 0 ? 1 : 0));
        for (int i = 0; i < target; ++i) stack.push_back({pick(3) ? "BloqueFijo" : "CanalRecto24", pick(2) ? "Y" : "N"});
        stack.push_back(randomPiece(colour(), scanned));
        --budget;
        todo.push_back({q, target});
      }
    }
  }

  Piece randomPiece(int c, bool scanned) {
    const std::string col = "Col" + std::to_string(c);
    const std::string code = pick(3) == 0 ? "Y" : "N";
    switch (pick(scanned ? 11 : 10)) {
      case 0: return {pick(2) ? "CanalRecto13" : "CanalRecto24", code};
      case 1: return {std::string("CanalGiro") + (const char*[]){"12", "23", "34", "41"}[pick(4)], code};
      case 2: return {std::string("CanalT") + (const char*[]){"123", "234", "341", "412"}[pick(4)], code};
      case 3: return {"CanalCruz", code};
      case 4: return {"CanalCentro" + std::to_string(1 + pick(4)), code};
      case 5: return {"CuFuenteT" + std::to_string(2 + pick(5)) + (pick(4) ? col : ""), "N"};
      case 6: return {(const char*[]){"CubFuenteG1", "CubFuenteG2", "CubFuenteB1"}[pick(3)] + col, "N"};
      case 7: return {c <= 3 && pick(3) == 0 ? "CubaFuente3" + col : "CubFuenteG1" + col, "N"};
      case 8: return {(const char*[]){"BloqueFijo", "BloquePilars", "BloqueTierraFijo", "BloqueHFijo", "PiedraFuente7",
                                      "LadrilloLateral1", "PiedraFuente5", "BloqueCanal13"}[pick(8)],
                      code};
      case 9: return {pick(2) ? "CanalT123" : "CanalCruz", code};
      default: return {(const char*[]){"Grifo", "RectaCascada13", "Interruptor13"}[pick(3)], code};
    }
  }

  std::mt19937 rng_;
};

std::string describe(const Board& b) {
  std::string o = std::to_string(b.size) + "x" + std::to_string(b.size) + ":";
  for (int c = 0; c < b.size * b.size; ++c)
    for (std::size_t k = 0; k < b.cells[static_cast<std::size_t>(c)].size(); ++k) {
      const Piece& p = b.cells[static_cast<std::size_t>(c)][k];
      o += " " + p.name + "/" + p.code + "@(" + std::to_string(c % b.size) + "," + std::to_string(c / b.size) + "," +
           std::to_string(k) + ")";
    }
  return o;
}

}  // namespace

TEST(ModelAgainstGame, RandomBoards) {
  fontanal::testing::GamePlayer game;
  RandomBoards gen(20261224);
  int agree = 0, disagree = 0, ambiguous = 0, withWater = 0;
  for (int i = 0; i < kRandomBoards; ++i) {
    const Board b = gen.next();
    const WaterResult m = simulate(b);
    if (m.ambiguous) {
      ++ambiguous;
      continue;
    }
    const auto g = game.play(b, 30.0f);
    const auto want = modelFills(b, m);
    if (!want.empty()) ++withWater;
    if (want == g.filled && g.requiredFuentes == m.requiredFuentes) {
      ++agree;
    } else {
      ++disagree;
      ADD_FAILURE() << "board " << i << ": model " << show(want) << " game " << show(g.filled) << " (required "
                    << m.requiredFuentes << "/" << g.requiredFuentes << ")\n"
                    << describe(b);
    }
  }
  std::printf("model against game: %d boards, %d agree, %d disagree, %d ambiguous (skipped), %d with a filled target\n",
              kRandomBoards, agree, disagree, ambiguous, withWater);
  EXPECT_EQ(disagree, 0);
  EXPECT_LT(ambiguous * 4, kRandomBoards) << "the model calls too many boards ambiguous";
  EXPECT_GT(withWater * 3, kRandomBoards) << "too few boards fill anything to prove much";
}
