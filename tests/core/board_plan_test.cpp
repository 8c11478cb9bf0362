// The board plan on its own: records in, pieces to build out, no engine.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/board_plan.h"
#include "core/geometry.h"

namespace fontanal {
namespace {

Save record(const std::vector<std::pair<std::string, engine::Vec3>>& entries) {
  Save s;
  for (const auto& [name, p] : entries) {
    s.pieza.emplace_back(name);
    s.positionx.push_back(p.x);
    s.positiony.push_back(p.y);
    s.positionz.push_back(p.z);
    s.fijo.emplace_back("N");
  }
  return s;
}

const std::vector<std::string> kNames{"CuFuente", "Canal"};

TEST(BoardPlan, PiecesStillStandingFillTheirCellsFirst) {
  // A full stack on (0, 0), as a board cleared this frame leaves it.
  std::vector<engine::Vec3> standing;
  for (int k = 0; k < geometry::kMaxStackLevels; ++k) standing.emplace_back(0, geometry::rootY(k), 0);
  const Save s = record({{"CuFuenteCol2", {0, 3.95f, 0}}, {"CuFuenteCol3", {20, 3.95f, 0}}});

  const BoardPlan beside = planBoard(s, kNames, standing);
  EXPECT_EQ(beside.refusedStack, 1);
  ASSERT_EQ(beside.pieces.size(), 1u);
  EXPECT_EQ(beside.pieces[0].entry, 1u);
  EXPECT_EQ(beside.waterTargets, 1);  // a refused target is not counted

  const BoardPlan alone = planBoard(s, kNames);
  EXPECT_EQ(alone.refusedStack, 0);
  EXPECT_EQ(alone.pieces.size(), 2u);
  EXPECT_EQ(alone.waterTargets, 2);
}

TEST(BoardPlan, WhatEndsTheBoardAndWhatIsOnlySkipped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Save s = record({
      {"CubaFuenteCol1", {0, 3.95f, 0}},  // a target no template matches
      {"Canal", {1e7f, 3.95f, 0}},        // off every cell: skipped
      {"CuFuenteCol4", {20, 3.95f, 20}},
      {"Canal", {40, nan, 0}},  // no real position: the board ends
      {"CuFuenteCol1", {60, 3.95f, 0}},
  });
  EXPECT_EQ(buildableEntries(s), 3u);
  const BoardPlan plan = planBoard(s, kNames);
  EXPECT_EQ(plan.waterTargets, 2);
  ASSERT_EQ(plan.pieces.size(), 1u);
  const PlannedPiece& p = plan.pieces[0];
  EXPECT_EQ(p.entry, 2u);
  EXPECT_EQ(p.templateName, "CuFuente");
  EXPECT_EQ(p.colour, 4);
  EXPECT_TRUE(p.waterTarget);
  EXPECT_EQ(p.family, NameFamily::ControlPiezaC);
  EXPECT_EQ(p.position, engine::Vec3(20, 3.95f, 20));
}

}  // namespace
}  // namespace fontanal
