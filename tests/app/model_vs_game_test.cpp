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

#include "engine/layers.h"
#include "game_board.h"
#include "levelgen/board_of.h"
#include "levelgen/level_io.h"
#include "levelgen/model.h"
#include "random_boards.h"
#include "water/agua_control_fuente.h"
#include "water/aguas_control.h"
#include "water/fuente_cubeta_b.h"
#include "water/fuente_test3.h"
#include "water/side_scan_base.h"

namespace fs = std::filesystem;
using namespace fontanal;
using namespace fontanal::levelgen;

namespace {

// Compares two answers for the same board: simulate computes which targets fill, and GamePlayer
// runs the real scene and reads back which targets counted. Both sides are reduced to sets of cell
// index and level, so a comparison covers which targets filled and not just how many. Boards the
// model calls ambiguous are not compared with the game. One further test checks the facts the
// model holds about each template against the components of the built piece, since a wrong fact
// there would spoil the water results.
const fs::path kSource = FONTANAL_SOURCE_DIR;

using fontanal::levelgen::testing::boardOf;
using fontanal::levelgen::testing::Placed;

// The key has to match the one GamePlayer::play builds, or equal fills would compare as different.
// On a board of size 5, a target in row 2, column 3 at level 1 becomes (2 * 5 + 3, 1) = (13, 1).
// filledTargets and filledLevels run in parallel: entry i of one belongs to entry i of the other.
std::set<std::pair<int, int>> modelFills(const Board& b, const WaterResult& r) {
  std::set<std::pair<int, int>> s;
  for (std::size_t i = 0; i < r.filledTargets.size(); ++i)
    s.insert({r.filledTargets[i].row * b.size + r.filledTargets[i].col, r.filledLevels[i]});
  return s;
}

// A set iterates in sorted order, so equal sets give equal text and the tests can compare the
// strings directly. A failure then prints something like { 13@1 }, which is cell 13 at level 1.
std::string show(const std::set<std::pair<int, int>>& s) {
  std::string o = "{";
  for (auto [c, l] : s) o += " " + std::to_string(c) + "@" + std::to_string(l);
  return o + " }";
}

struct Case {
  const char* what;
  Board board;
  int filled;  // targets the model and the game fill
  // When set, only the model's flag is checked; the game is not played and filled is not read.
  bool ambiguous = false;
};

}  // namespace

TEST(ModelAgainstGame, HandBoards) {
  // Pieces listed for the same cell stack in the order given, the first at the bottom, so a
  // fountain written after a block stands on top of it.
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
       boardOf(5, {{0, 2, "BloqueFijo", "Y"},
                   {0, 2, "Hierba1_3Azul", "Y"},
                   {1, 2, "CanalRecto13"},
                   {2, 2, "CubFuenteG1Col1"}}),
       0},
      {"a fall into a centre channel pours out of its side",
       boardOf(5, {{0, 2, "BloqueFijo", "Y"},
                   {0, 2, "Hierba1_3Azul", "Y"},
                   {1, 2, "CanalCentro3"},
                   {2, 2, "CubFuenteG1Col1"}}),
       1},
      {"two levels down a fall still lands",
       boardOf(5, {{0, 2, "BloqueFijo", "Y"},
                   {0, 2, "BloqueFijo", "Y"},
                   {0, 2, "Hierba1_3Azul", "Y"},
                   {1, 2, "CubFuenteG2Col1"}}),
       1},
      {"a colourless target passes its water on, coloured by it",
       boardOf(5, {{0, 2, "Hierba1_3Violeta", "Y"},
                   {1, 2, "CuFuenteT2"},
                   {2, 2, "CuFuenteT3Col3"},
                   {3, 2, "CubFuenteG1Col1"}}),
       2},
      {"a tee feeds two pools, and a pool passes its water on to a third",
       boardOf(5, {{2, 0, "Hierba1_2Azul", "Y"},
                   {2, 1, "CanalT234"},
                   {1, 1, "CanalGiro23"},
                   {1, 2, "CubFuenteB1Col1"},
                   {3, 1, "CubFuenteG1Col1"},
                   {2, 2, "CubFuenteG1Col1"}}),
       3},
      {"stacked channel on a block meets a raised fountain",
       boardOf(5, {{0, 2, "BloqueFijo", "Y"},
                   {0, 2, "Hierba1_3Azul", "Y"},
                   {1, 2, "BloqueFijo"},
                   {1, 2, "CanalRecto13"},
                   {2, 2, "CubFuenteG1Col1"}}),
       1},
      {"two colours race into one channel before a pool",
       boardOf(5, {{0, 2, "Hierba1_3Azul", "Y"},
                   {1, 2, "CanalT123"},
                   {2, 2, "Hierba1_1Rojo", "Y"},
                   {1, 3, "CubFuenteG1Col1"}}),
       0, true},
  };
  fontanal::testing::GamePlayer game;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WaterResult m = simulate(c.board);
    EXPECT_EQ(m.ambiguous, c.ambiguous) << m.why;
    // With the flag already checked, there is no single outcome left to hold the game to.
    if (c.ambiguous) continue;
    EXPECT_EQ(m.filled, c.filled);
    const auto g = game.play(c.board, 30.0f);
    EXPECT_EQ(show(modelFills(c.board, m)), show(g.filled));
    EXPECT_EQ(g.requiredFuentes, m.requiredFuentes);
  }
}

// What the model knows of each template is what the game builds: every
// piece of the catalogue is known, and in a play scene its handle and drop
// surface say the same as the model about lifting it and dropping on it,
// with its template's look and once fixed by a code.
TEST(ModelAgainstGame, EveryCataloguePieceIsKnownAsTheGameBuildsIt) {
  fontanal::testing::GamePlayer game;
  std::vector<std::string> pieces;
  for (const std::string& n : game.engine().templateNames())
    if (n.rfind("fx.", 0) != 0) pieces.push_back(n);
  // Guards the loops below, which would pass without checking anything if the engine listed no
  // templates.
  ASSERT_GT(pieces.size(), 200u);
  const auto& known = knownTemplateNames();
  for (const std::string& n : pieces) {
    EXPECT_NE(std::find(known.begin(), known.end(), n), known.end()) << n << " is not in the model";
    // A piece's facts must carry its own name, which shows that the lookup found the entry for
    // this template and no other.
    EXPECT_EQ(factsOf({n, "N"}).templateName, n);
  }
  for (const char* code : {"N", "Y"}) {
    // A size 7 board has 49 cells and each holds one piece, so the list is played in batches of
    // 49. With 210 pieces that makes five boards, the last holding 210 - 196 = 14 and leaving its
    // other cells empty.
    for (std::size_t first = 0; first < pieces.size(); first += 49) {
      Board b(7);
      for (std::size_t i = first; i < pieces.size() && i < first + 49; ++i)
        b.cells[i - first].push_back({pieces[i], code});
      // The outcome is ignored: the scene only has to exist so that the pieces in it can be
      // inspected, and a tenth of a second is run for that.
      game.play(b, 0.1f);
      for (std::size_t c = 0; c < b.cells.size(); ++c) {
        if (b.cells[c].empty()) continue;
        const Piece& p = b.cells[c].front();
        SCOPED_TRACE(p.name + " " + p.code);
        // Undoes the row by row cell index: cell 10 gives column 10 % 7 = 3 and row 10 / 7 = 1.
        const CellPos at{static_cast<int>(c) % 7, static_cast<int>(c) / 7};
        engine::GameObject* root = nullptr;
        for (engine::GameObject* g : game.engine().findObjectsWithTag("Pieza")) {
          const engine::Vec3 q = g->transform()->position();
          // Height is not compared because each cell holds a single piece. Objects already marked
          // for destruction are passed over, so they cannot stand in for the live one.
          if (std::abs(q.x - b.cellX(at)) < 0.5f && std::abs(q.z - b.cellZ(at)) < 0.5f && !g->destroyRequested())
            root = g;
        }
        ASSERT_NE(root, nullptr);
        engine::Transform* surface = root->transform()->find("objeto");
        ASSERT_NE(surface, nullptr);
        const engine::GameObject* o = surface->gameObject();
        const PieceFacts f = factsOf(p);
        // The layer of the objeto child is what tells a piece that can be lifted from a fixed one,
        // so it must follow both the template and the code N or Y.
        EXPECT_EQ(o->layer() == engine::layers::kBloque, f.movable);
        // The Map tag alone does not settle it: a surface on layer kSuelo1 carries no drop as far
        // as the model is concerned.
        EXPECT_EQ(o->compareTag("Map") && o->layer() != engine::layers::kSuelo1, f.takesDrop);
        // The water: which inlets the piece kept (sides and centre), which
        // sides a fountain pours from, which a side scan watches, and the colour.
        std::string open, pours, scans;
        bool centre = false;
        int colour = 0;
        if (auto* body = root->getComponentInChildren<AguasControl>(true)) {
          // Sides are numbered 1 to 4 and index 5 is the centre. The open sides become a string of
          // digits, so a piece open on sides 1 and 3 gives 13, which reads well in a failure and
          // compares in one step.
          for (int k = 1; k <= 4; ++k)
            if (body->origen[static_cast<std::size_t>(k)]) open += static_cast<char>('0' + k);
          centre = body->origen[5];
        }
        if (auto* fountain = root->getComponentInChildren<AguaControlFuente>(true)) {
          for (int k = 1; k <= 4; ++k)
            if (fountain->cascada[static_cast<std::size_t>(k)]) pours += static_cast<char>('0' + k);
          colour = fountain->color;
        }
        if (auto* scan = root->getComponentInChildren<SideScanBase>(true))
          for (int k = 1; k <= 4; ++k)
            if (scan->ladoK[static_cast<std::size_t>(k)]) scans += static_cast<char>('0' + k);
        // The colour can sit on a fountain or on either of two kinds of inlet, and whichever
        // component is present sets it. If none is, it stays 0 and the model must say 0 too.
        if (auto* in = root->getComponentInChildren<FuenteTest3>(true)) colour = in->colorCubeta;
        if (auto* in = root->getComponentInChildren<FuenteCubetaB>(true)) colour = in->colorCubeta;
        std::string modelOpen, modelPours;
        for (int k = 1; k <= 4; ++k) {
          if (f.open[k]) modelOpen += static_cast<char>('0' + k);
          if (f.pours[k]) modelPours += static_cast<char>('0' + k);
        }
        // Each kind of piece keeps its sides in a different component, so the kind decides which
        // string is compared. For a side scan the model's open sides are matched with the sides
        // being watched. Blocks and older pieces get no comparison of sides.
        if (f.fountain) {
          EXPECT_EQ(pours, modelPours);
        } else if (f.sideScan) {
          EXPECT_EQ(scans, modelOpen);
        } else if (!f.block && !f.older) {
          EXPECT_EQ(open, modelOpen);
          EXPECT_EQ(centre, f.centreInlet);
        }
        if (!f.block && !f.older && !f.sideScan) {
          EXPECT_EQ(colour, f.colour);
        }
      }
    }
  }
}

// The shipped levels: the level board does not complete, its solution does,
// and model and game agree target by target on both. All 550 in a plain build;
// the sanitizers, about ten times slower, take every 25th level.
#if defined(FONTANAL_SANITIZE) || defined(__SANITIZE_ADDRESS__)
constexpr int kShippedEvery = 25;
#else
// Any number modulo 1 is 0, so the filter in the loop lets every numbered level through.
constexpr int kShippedEvery = 1;
#endif
TEST(ModelAgainstGame, ShippedLevels) {
  fontanal::testing::GamePlayer game;
  int boards = 0;
  for (auto& ent : fs::directory_iterator(kSource / "levels")) {
    const std::string f = ent.path().filename().string();
    if (ent.path().extension() != ".json") continue;
    // "gm.json" is level 0, the first level's board again.
    const std::string digits = f.substr(2, f.size() - 7);
    // The name loses two letters in front and five characters at the end, so gm12.json has 9
    // characters and keeps 9 - 7 = 2 of them, 12. An empty result has to be caught first because
    // std::stoi throws on it.
    if (digits.empty() || std::stoi(digits) % kShippedEvery != 0) continue;
    SCOPED_TRACE(f);
    std::string err;
    const auto save = readLevel(ent.path().string(), &err);
    ASSERT_TRUE(save) << err;
    const BoardFromSave b = boardFromSave(*save);
    ASSERT_TRUE(b.ok()) << b.problems.front();
    const WaterResult m = simulate(b.board);
    // Ambiguity is a failure here, not a reason to skip: a shipped level must have one definite
    // outcome.
    ASSERT_FALSE(m.ambiguous) << m.why;
    // Files starting with so hold solutions and must complete; the others hold the starting boards
    // and must not.
    EXPECT_EQ(m.complete(), f.rfind("so", 0) == 0);
    const auto g = game.play(b.board, 30.0f);
    EXPECT_EQ(show(modelFills(b.board, m)), show(g.filled));
    ++boards;
  }
  EXPECT_GT(boards, 0);
}

// ---------------------------------------------------------------- random boards

namespace {

#if defined(FONTANAL_SANITIZE) || defined(__SANITIZE_ADDRESS__)
constexpr int kRandomBoards = 40;
#else
// The value is read once, when the program starts, so COUNT has to be in the environment before
// that.
const int kRandomBoards = std::getenv("COUNT") ? std::atoi(std::getenv("COUNT")) : 1200;
#endif

}  // namespace

// SEED and COUNT in the environment run other boards by hand.
TEST(ModelAgainstGame, RandomBoards) {
  fontanal::testing::GamePlayer game;
  // The fixed default seed gives the same boards on each run, so the board number in a failure can
  // be found again with the same seed.
  fontanal::testing::RandomBoards gen(std::getenv("SEED") ? std::atoi(std::getenv("SEED")) : 20261224);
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
    // The number of targets required is compared as well, because on a dry board two empty sets
    // would agree even if the sides disagreed about which pieces are targets.
    if (want == g.filled && g.requiredFuentes == m.requiredFuentes) {
      ++agree;
    } else {
      ++disagree;
      // This records a failure without leaving the test, so the remaining boards still run and the
      // totals cover them all.
      ADD_FAILURE() << "board " << i << ": model " << show(want) << " game " << show(g.filled) << " (required "
                    << m.requiredFuentes << "/" << g.requiredFuentes << ")\n"
                    << fontanal::testing::describe(b);
    }
  }
  std::printf("model against game: %d boards, %d agree, %d disagree, %d ambiguous (skipped), %d with a filled target\n",
              kRandomBoards, agree, disagree, ambiguous, withWater);
  EXPECT_EQ(disagree, 0);
  // These two limits keep the test from passing on boards that prove little. With 1200 boards, at
  // most 299 may be ambiguous and at least 401 must have a filled target.
  EXPECT_LT(ambiguous * 4, kRandomBoards) << "the model calls too many boards ambiguous";
  EXPECT_GT(withWater * 3, kRandomBoards) << "too few boards fill anything to prove much";
}
