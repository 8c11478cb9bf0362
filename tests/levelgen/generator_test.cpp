// The pack generator: its own numbers, the turns and mirrors that make two
// boards one puzzle, the sawtooth order, the level records it writes, and
// candidates from every pack checked against the water model and the moves a
// player can make.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/save_json.h"
#include "levelgen/generator.h"
#include "levelgen/level_io.h"
#include "levelgen/model.h"
#include "levelgen/packs.h"

namespace fontanal::levelgen {
namespace {

TEST(GeneratorNumbers, SplitmixGivesTheSameStreamEverywhere) {
  // The reference stream of splitmix64 from state 0: every shipped level
  // depends on it, so a change here changes all of them.
  Rng r(0);
  EXPECT_EQ(r.next(), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(r.next(), 0x6E789E6AA1B965F4ull);
  EXPECT_EQ(r.next(), 0x06C45D188009454Full);
  Rng a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    const int x = a.between(3, 7);
    EXPECT_EQ(x, b.between(3, 7));
    EXPECT_GE(x, 3);
    EXPECT_LE(x, 7);
  }
}

TEST(GeneratorSymmetry, NamesTurnAndMirrorWithTheirSides) {
  struct Case {
    const char* name;
    int turns;
    bool mirror;
    const char* want;
  } cases[] = {
      {"CanalRecto13", 1, false, "CanalRecto24"},
      {"CanalRecto13", 2, false, "CanalRecto13"},
      {"CanalGiro12", 1, false, "CanalGiro23"},
      {"CanalGiro41", 1, false, "CanalGiro12"},
      {"CanalGiro12", 0, true, "CanalGiro23"},
      {"CanalT412", 1, false, "CanalT123"},
      {"CanalCentro2", 0, true, "CanalCentro2"},
      {"CanalCentro1", 3, false, "CanalCentro4"},
      {"Hierba1_3Azul", 1, false, "Hierba1_4Azul"},
      {"Hierba1_3Azul", 0, true, "Hierba1_1Azul"},
      {"Bloque2_13Rojo", 1, false, "Bloque2_24Rojo"},
      {"CubFuenteG1Col2", 1, false, "CubFuenteG1Col2"},
      {"CuFuenteL13Col4", 1, false, "CuFuenteL24Col4"},
      {"CubFuenteGL24Col2", 1, false, "CubFuenteGL13Col2"},
      {"BloqueFijo", 3, true, "BloqueFijo"},
      {"CanalCruz", 1, false, "CanalCruz"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(transformName(c.name, c.turns, c.mirror), c.want) << c.name << " " << c.turns << c.mirror;
  // Pieces whose sides are not spelt keep them apart in keys: a 1-3 pool
  // turned is not the same piece as the pool left as it is.
  EXPECT_NE(transformName("CubFuenteB1Col1", 1, false), transformName("CubFuenteB1Col1", 0, false));
  EXPECT_EQ(transformName("CubFuenteB1Col1", 2, false), transformName("CubFuenteB1Col1", 0, false));
  // A waterfall straight turned half round pours the other way: not the same.
  EXPECT_NE(transformName("RectaCascada13", 2, false), transformName("RectaCascada13", 0, false));
}

Board sampleBoard() {
  Board b(5);
  b.at({0, 1}).push_back({"BloqueFijo", "Y"});
  b.at({0, 1}).push_back({"Bloque1_3Verde", "Y"});
  b.at({1, 1}).push_back({"CanalCentro2", "N"});
  b.at({1, 2}).push_back({"CanalGiro34", "N"});
  b.at({2, 2}).push_back({"CubFuenteG1Col2", "N"});
  b.at({4, 4}).push_back({"CanalT123", "N"});
  return b;
}

TEST(GeneratorSymmetry, TurnedBoardsKeepEveryJoinAndShareOneKey) {
  const Board b = sampleBoard();
  const std::string key = SeenBoards::canonicalKey(b);
  for (int m = 0; m < 2; ++m)
    for (int t = 0; t < 4; ++t) {
      const Board x = transformBoard(b, t, m == 1);
      EXPECT_EQ(SeenBoards::canonicalKey(x), key) << t << m;
      // Every open side that faces a piece still faces the same piece.
      int joins = 0;
      for (int r = 0; r < x.size; ++r)
        for (int c = 0; c < x.size; ++c) {
          const auto& st = x.at({c, r});
          if (st.empty()) continue;
          const Shape s = shapeOf(st.back().name);
          for (int k = 1; k <= 4; ++k) {
            if (!(s.open & (1u << k))) continue;
            const CellPos q = k == 1   ? CellPos{c - 1, r}
                              : k == 2 ? CellPos{c, r + 1}
                              : k == 3 ? CellPos{c + 1, r}
                                       : CellPos{c, r - 1};
            if (x.inside(q) && !x.at(q).empty()) ++joins;
          }
        }
      // fountain to centre channel, centre channel to curve, curve to both
      // its neighbours, pool back to the curve
      EXPECT_EQ(joins, 5) << "turns " << t << " mirror " << m;
    }
  EXPECT_EQ(transformBoard(transformBoard(b, 1, false), 3, false), b);
  Board other = b;
  other.at({4, 4}).back().code = "Y";  // a fixed piece is another puzzle
  EXPECT_NE(SeenBoards::canonicalKey(other), key);
  SeenBoards seen;
  seen.add(b);
  EXPECT_TRUE(seen.contains(transformBoard(b, 3, true)));
  EXPECT_FALSE(seen.contains(other));
}

TEST(GeneratorOrder, SawtoothRisesInEachPanelAndOverlapsTheNext) {
  std::vector<double> scores(50);
  for (int i = 0; i < 50; ++i) scores[static_cast<std::size_t>(i)] = (i * 37) % 50 + 0.5;  // a shuffle of 0.5..49.5
  const auto order = sawtoothOrder(scores);
  ASSERT_EQ(order.size(), 50u);
  std::vector<std::size_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(sorted[i], i) << "every level once";
  auto at = [&](int i) { return scores[order[static_cast<std::size_t>(i)]]; };
  for (int p = 0; p < 5; ++p) {
    for (int i = 1; i < 10; ++i) EXPECT_LT(at(10 * p + i - 1), at(10 * p + i)) << "panel " << p << " rises";
    if (p > 0) {
      EXPECT_LT(at(10 * p), at(10 * p - 1)) << "panel " << p << " starts below the previous panel's end";
      EXPECT_GT(at(10 * p), at(10 * (p - 1))) << "panel " << p << " starts above the previous panel's start";
    }
  }
}

TEST(GeneratorRecords, BoardsBecomeLevelFilesAtTheirWorldPlaces) {
  Board b(6);
  b.at({0, 0}).push_back({"BloqueFijo", "N"});
  b.at({0, 0}).push_back({"CanalRecto13", "N"});
  b.at({5, 2}).push_back({"CubFuenteG1Col3", "N"});
  const Save s = saveFromBoard(b, 260);
  ASSERT_EQ(s.pieza.size(), 3u);
  EXPECT_EQ(s.level, 260);
  EXPECT_EQ(*s.pieza[1], "CanalRecto13");
  EXPECT_FLOAT_EQ(s.positionx[1], -40.0f);
  EXPECT_FLOAT_EQ(s.positiony[1], 11.95f);
  EXPECT_FLOAT_EQ(s.positionz[1], -40.0f);
  EXPECT_FLOAT_EQ(s.positionx[2], 60.0f);
  EXPECT_FLOAT_EQ(s.positionz[2], 0.0f);
  // Through the text source and the binary file and back, unchanged.
  const auto text = saveFromJson(saveToJson(s));
  ASSERT_TRUE(text) << text.error;
  const auto bytes = writeLevelFile(*text.save);
  const auto back = readLevelFile(bytes);
  ASSERT_TRUE(back) << back.error;
  EXPECT_TRUE(*back.save == s);
}

// Candidates from every pack, checked with the model and the move rules
// rather than trusted: the level board is not complete, every par move is a
// move a player can make, and the moves reach a complete board.
TEST(GeneratorCandidates, EveryPackMakesLevelsThatThePlayerCanSolve) {
  for (const PackRules& rules : packRules()) {
    SeenBoards seen;
    GateCounts gates;
    int made = 0;
    for (std::uint64_t s = 1; s <= 400 && made < 2; ++s) {
      GeneratedLevel lv;
      const double knob = made == 0 ? 0.0 : 0.5;
      if (!makeCandidate(rules, knob, mixSeed(77, s), seen, gates, lv)) continue;
      ++made;
      SCOPED_TRACE("pack " + std::to_string(rules.part) + " seed " + std::to_string(lv.seed));
      EXPECT_EQ(lv.start.size, rules.size);
      EXPECT_FALSE(simulate(lv.start).complete());
      EXPECT_GE(lv.solution.par, rules.parFloor);
      EXPECT_EQ(static_cast<int>(lv.solution.moves.size()), lv.solution.par);
      Board b = lv.start;
      for (const Move& m : lv.solution.moves) {
        const auto legal = legalMoves(b);
        ASSERT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << "a move the player cannot make";
        b = apply(b, m);
      }
      EXPECT_EQ(b, lv.solved);
      const WaterResult w = simulate(b);
      EXPECT_TRUE(w.complete());
      EXPECT_FALSE(w.ambiguous);
      // Same pieces on both boards: only movable ones have moved.
      auto tally = [](const Board& x) {
        std::vector<std::string> v;
        for (const auto& c : x.cells)
          for (const Piece& p : c) v.push_back(p.name + "/" + p.code);
        std::sort(v.begin(), v.end());
        return v;
      };
      EXPECT_EQ(tally(lv.start), tally(lv.solved));
      seen.add(lv.start);
    }
    EXPECT_EQ(made, 2) << "pack " << rules.part << " made too few levels from 400 seeds";
  }
}

}  // namespace
}  // namespace fontanal::levelgen
