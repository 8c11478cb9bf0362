// The board model on its own: template facts, moves, and the water rules
// that need no game to check (the game itself checks the rest, see
// tests/app/model_vs_game_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levelgen/board_of.h"
#include "levelgen/model.h"

using namespace fontanal::levelgen;

namespace {

using fontanal::levelgen::testing::boardOf;
using fontanal::levelgen::testing::Placed;

std::string sides(const PieceFacts& f) {
  std::string s;
  for (int k = 1; k <= 4; ++k)
    if (f.open[k]) s += static_cast<char>('0' + k);
  return s;
}

}  // namespace

TEST(PieceFacts, ByName) {
  struct Row {
    std::string name, code;
    bool known;
    std::string open;
    bool centre, fountain, target, movable, takesDrop;
    int colour;
  };
  const std::vector<Row> rows = {
      {"CanalRecto13", "N", true, "13", false, false, false, true, true, 0},
      {"CanalRecto13(Clone)", "N", true, "13", false, false, false, true, true, 0},  // clones keep a suffix
      {"CanalGiro41", "Y", true, "14", false, false, false, false, true, 0},         // fixed by its code
      {"CanalT341", "A", true, "134", false, false, false, true, true, 0},           // a texture, still movable
      {"CanalCentro2", "N", true, "2", true, false, false, true, true, 0},
      {"Tierra2_24Rojo", "Y", true, "24", false, true, false, false, true, 4},
      {"LadrilloFuente_3Verde", "N", true, "3", false, true, false, false, true, 2},
      {"CuFuenteT4Col3", "N", true, "1234", true, false, true, false, false, 3},
      {"CuFuenteT4", "N", true, "1234", true, false, true, false, false, 0},  // takes any colour
      {"CubFuenteB1Col2", "N", true, "13", true, false, true, false, false, 2},
      {"CubaFuente3Col1", "N", true, "1234", true, false, true, false, false, 1},
      {"CuFuenteL13Col4", "N", true, "13", false, false, true, false, false, 4},
      {"CubFuenteGL2Col1", "N", true, "2", false, false, true, false, false, 1},  // closed centre, like the targets
      {"BloqueFijo", "N", true, "", false, false, false, true, true, 0},          // the template moves; codes fix it
      {"BloqueFijo", "Y", true, "", false, false, false, false, true, 0},
      {"LadrilloLateral2", "N", true, "", false, false, false, false, false, 0},
      {"PiedraFuente7", "N", true, "", false, false, false, false, true, 0},
      {"Grifo", "N", true, "1234", false, false, false, true, true, 0},
      {"Nothing", "N", false, "", false, false, false, false, false, 0},
      {"CubaFuenteRota", "N", false, "", false, false, true, false, false, 0},  // counts without a template
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name + " " + r.code);
    const PieceFacts f = factsOf({r.name, r.code});
    EXPECT_EQ(f.known, r.known);
    EXPECT_EQ(sides(f), r.open);
    EXPECT_EQ(f.centreInlet, r.centre);
    EXPECT_EQ(f.fountain, r.fountain);
    EXPECT_EQ(f.target, r.target);
    EXPECT_EQ(f.movable, r.movable);
    EXPECT_EQ(f.takesDrop, r.takesDrop);
    EXPECT_EQ(f.colour, r.colour);
  }
  // A fountain pours from exactly its named sides.
  const PieceFacts f = factsOf({"Bloque3_412Azul", "Y"});
  EXPECT_TRUE(f.pours[1] && f.pours[2] && f.pours[4] && !f.pours[3]);
}

TEST(PieceFacts, MatchingFollowsTheOrderRule) {
  const auto& names = knownTemplateNames();
  for (std::size_t j = 0; j < names.size(); ++j)
    for (std::size_t i = 0; i < j; ++i)
      ASSERT_EQ(names[j].find(names[i]), std::string::npos) << names[i] << " before " << names[j];
  // The longer template wins even when the shorter one is contained.
  EXPECT_EQ(factsOf({"CubFuenteGL24Col2", "N"}).templateName, "CubFuenteGL24Col2");
  EXPECT_EQ(factsOf({"CubFuenteG1Col2", "N"}).templateName, "CubFuenteG1Col2");
}

TEST(Water, UnknownAndOlderPiecesMakeTheBoardAmbiguous) {
  const WaterResult unknown = simulate(boardOf(5, {{0, 0, "Hierba1_3Azul", "Y"}, {1, 0, "Mystery"}}));
  EXPECT_TRUE(unknown.ambiguous);
  EXPECT_NE(unknown.why.find("Mystery"), std::string::npos);
  EXPECT_TRUE(simulate(boardOf(5, {{1, 0, "CanalAntiguo13"}})).ambiguous);
  // A target name without a template still counts, so the level never completes.
  const WaterResult r =
      simulate(boardOf(5, {{0, 0, "Hierba1_3Azul", "Y"}, {1, 0, "CubFuenteG1Col1"}, {3, 3, "CubaFuenteRota"}}));
  EXPECT_EQ(r.requiredFuentes, 2);
  EXPECT_FALSE(r.complete());
}

TEST(Water, RacesMatterOnlyWhereAColourDecides) {
  // Blue and red meet in a tee; what leaves it depends on which came first.
  const Board race = boardOf(
      5, {{0, 2, "Hierba1_3Azul", "Y"}, {1, 2, "CanalT123"}, {2, 2, "Hierba1_1Rojo", "Y"}, {1, 3, "CubFuenteG1Col1"}});
  EXPECT_TRUE(simulate(race).ambiguous);
  // The same meeting before a target that takes any colour decides nothing.
  Board any = race;
  any.at({1, 3}).back().name = "CuFuenteT2";
  const WaterResult r = simulate(any);
  EXPECT_FALSE(r.ambiguous) << r.why;
  EXPECT_TRUE(r.complete());
  // Nor does it when blue also reaches the pool by a way of its own.
  Board both = race;
  both.at({0, 3}).push_back({"Hierba1_3Azul", "Y"});
  EXPECT_FALSE(simulate(both).ambiguous);
  EXPECT_TRUE(simulate(both).complete());
}

TEST(Water, RedAtAThreeColourPoolDependsOnWhatCameBefore) {
  // The older three-colour pools do not know red: it passes for the last
  // colour an inlet saw, so after blue it fills a blue one.
  const WaterResult red =
      simulate(boardOf(5, {{0, 2, "Hierba1_3Rojo", "Y"}, {1, 2, "CanalRecto13"}, {2, 2, "CubaFuente3Col1"}}));
  EXPECT_TRUE(red.ambiguous);
  EXPECT_NE(red.why.find("three-colour"), std::string::npos);
  // Green is known, and refused.
  const WaterResult green =
      simulate(boardOf(5, {{0, 2, "Hierba1_3Verde", "Y"}, {1, 2, "CanalRecto13"}, {2, 2, "CubaFuente3Col1"}}));
  EXPECT_FALSE(green.ambiguous);
  EXPECT_EQ(green.filled, 0);
}

TEST(Water, FallsLandOnlyInCentresWithinFiveLevels) {
  for (int height = 1; height <= 6; ++height) {
    SCOPED_TRACE(height);
    Board b(5);
    for (int k = 0; k < height; ++k) b.at({0, 0}).push_back({"BloqueFijo", "Y"});
    b.at({0, 0}).push_back({"Hierba1_3Azul", "Y"});
    b.at({1, 0}).push_back({"CubFuenteG1Col1", "N"});
    const WaterResult r = simulate(b);
    EXPECT_EQ(r.complete(), height <= 5);
    EXPECT_EQ(r.falls, height <= 5);
  }
}

TEST(Moves, LiftTopsThatMoveDropOnTopsThatTake) {
  Board b = boardOf(5, {{0, 0, "BloqueFijo", "N"},
                        {0, 0, "CanalRecto13"},      // a loose channel on a loose block
                        {1, 0, "CubFuenteG1Col1"},   // refuses drops
                        {2, 0, "CanalGiro12", "Y"},  // fixed, takes drops
                        {3, 0, "Hierba1_3Azul", "Y"}});
  for (int k = 0; k < 6; ++k) b.at({4, 4}).push_back({"BloqueFijo", "Y"});  // one more fits
  const auto moves = legalMoves(b);
  for (const Move& m : moves) {
    EXPECT_EQ(m.from, (CellPos{0, 0}));  // only the channel on top of (0,0) lifts
    EXPECT_NE(m.to, m.from);
    EXPECT_NE(m.to, (CellPos{1, 0}));
  }
  EXPECT_EQ(moves.size(), 23u);  // 25 cells, less its own and the pool's
  Board up = apply(b, {{0, 0}, {4, 4}});
  EXPECT_EQ(up.at({4, 4}).size(), 7u);
  EXPECT_EQ(up.at({0, 0}).size(), 1u);
  // The block now on top at (0,0) lifts; the full stack takes nothing more.
  for (const Move& m : legalMoves(up)) EXPECT_NE(m.to, (CellPos{4, 4}));
  EXPECT_FALSE(legalMoves(up).empty());
}
