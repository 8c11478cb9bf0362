// The solver's moves are moves the game takes: every shipped level's par list,
// played as real drags through the drag controller, lands each piece where
// the model puts it and completes the level.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "board/carry_probe.h"
#include "board/move_bloque.h"
#include "content/catalog.h"
#include "core/controlador_juego.h"
#include "core/geometry.h"
#include "core/nrbf_writer.h"
#include "core/parts.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "core/shared_values.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/preferences.h"
#include "engine/ui/ui_system.h"
#include "levelgen/level_io.h"
#include "levelgen/model.h"
#include "levelgen/solver.h"
#include "random_boards.h"
#include "support/game.h"
#include "support/temp_folder.h"
#include "water/inlet_base.h"

namespace fs = std::filesystem;
using namespace fontanal;
using namespace fontanal::engine;

namespace {

// Plays moves as pointer events on a running engine and holds the result against the board model.
// A test keeps a levelgen board beside the scene: drag performs a move in the game, apply performs
// it on the board, and the piece's position must then match. The board therefore has to be updated
// after each drag, since drag, visible and pieceAt work out stack heights and positions from it.
// One test follows the solver's moves to completion, the other makes random moves and compares the
// filled targets at the end.
const fs::path kSource = FONTANAL_SOURCE_DIR;
// Serves twice: as the engine's resource root and as the place the level sources are listed from.
const fs::path kStarter = kSource / "tests" / "data" / "starter";

class ParByDrags : public ::testing::Test {
 protected:
  // Shared values are static and outlive the engine, so they are cleared on both sides of a test.
  // The engine itself is new each time, because the test framework builds a fresh fixture for
  // every test.
  void SetUp() override {
    resetSharedValues();
    e.setPreferences(std::make_unique<Preferences>());
    e.storage().setResourceRoots({kStarter});
    content::registerAll(e);
    ui::install(e);
  }
  void TearDown() override { resetSharedValues(); }

  Vec2 screenOf(const Vec3& w) const { return fontanal::testing::screenOf(e, w); }
  // The root of the piece standing at `level` on the cell of world (x, z).
  GameObject* pieceAt(float x, float z, int level) {
    for (GameObject* g : e.findObjectsWithTag("Pieza")) {
      const Vec3 p = g->transform()->position();
      // Half a unit of tolerance on all three axes separates one cell or level from the next while
      // allowing for rounding. An object waiting to be destroyed may still stand there and must
      // not be returned.
      if (!g->destroyRequested() && std::abs(p.x - x) < 0.5f && std::abs(p.z - z) < 0.5f &&
          std::abs(p.y - geometry::rootY(level)) < 0.5f)
        return g;
    }
    return nullptr;
  }
  void add(std::uint64_t f, InputEvent::Type t, Vec2 p) { fontanal::testing::pointerAt(e, f, t, p); }

  // Drags the top piece of `from` onto the top of `to`; true once it has landed.
  bool drag(const levelgen::Board& b, const levelgen::Move& m) {
    // These are the stack heights before the move, so the piece to lift stands at level hf - 1.
    // The source cell must not be empty.
    const int hf = static_cast<int>(b.at(m.from).size()), ht = static_cast<int>(b.at(m.to).size());
    auto* mover = e.findObjectOfType<MoveBloque>();
    if (!mover) return false;
    const Vec2 from =
        screenOf(Vec3(b.cellX(m.from), geometry::rootY(hf - 1) + geometry::kDropSurfaceAbove, b.cellZ(m.from)));
    // An empty cell is aimed at on its own surface, an occupied one on the drop surface of its top
    // piece. With two pieces there, that piece is at level 1, so the height is rootY(1) plus
    // kDropSurfaceAbove.
    const float surface = ht == 0 ? geometry::kCellSurfaceY : geometry::rootY(ht - 1) + geometry::kDropSurfaceAbove;
    // The release point is moved back by the mover's varx and vary, so that the pointer position
    // plus that offset falls on the target surface.
    const Vec2 to = screenOf(Vec3(b.cellX(m.to), surface, b.cellZ(m.to))) - Vec2(mover->varx, mover->vary);
    // Events are queued for frames still to come: the press on f0, thirty even steps up to f0 +
    // 30, a pause, and the release on f0 + 60. Running 62 frames gets past the release.
    const std::uint64_t f0 = e.time().frameCount + 1;
    add(f0, InputEvent::Type::PointerDown, from);
    for (int k = 1; k <= 30; ++k) add(f0 + k, InputEvent::Type::PointerMove, from + (to - from) * (k / 30.0f));
    add(f0 + 60, InputEvent::Type::PointerUp, to);
    e.runFrames(62);
    // The piece keeps moving after the release, so up to 300 more frames are allowed for it. If it
    // is still moving then, drag returns false. True only means that the movement ended; the
    // callers check where.
    for (int i = 0; i < 300 && MoveBloque::MoviendoBloque; ++i) e.frame();
    e.runFrames(5);
    return !MoveBloque::MoviendoBloque;
  }

  // Whether a drag of move m would press on the piece meant and let go over
  // the surface meant, as the camera sees the board now.
  bool visible(const levelgen::Board& b, const levelgen::Move& m) {
    const int hf = static_cast<int>(b.at(m.from).size()), ht = static_cast<int>(b.at(m.to).size());
    GameObject* piece = pieceAt(b.cellX(m.from), b.cellZ(m.from), hf - 1);
    auto* mover = e.findObjectOfType<MoveBloque>();
    if (!piece || !mover) return false;
    const Vec2 from =
        screenOf(Vec3(b.cellX(m.from), geometry::rootY(hf - 1) + geometry::kDropSurfaceAbove, b.cellZ(m.from)));
    const Ray r = e.mainCamera()->screenPointToRay(from);
    auto grab = e.raycast(r.origin, r.direction);
    // The first thing the ray hits must belong to the piece itself. If a taller stack stands in
    // front, the press would pick up that one instead.
    if (!grab || !grab->gameObject()->transform()->isChildOf(piece->transform())) return false;
    const float surface = ht == 0 ? geometry::kCellSurfaceY : geometry::rootY(ht - 1) + geometry::kDropSurfaceAbove;
    const Vec2 to = screenOf(Vec3(b.cellX(m.to), surface, b.cellZ(m.to)));
    const Ray r2 = e.mainCamera()->screenPointToRay(to);
    // The probe is given the piece about to be carried, as the drop is judged while that piece is
    // in the air.
    const CarryProbe probe{&e, piece->transform()};
    auto drop = probe.ray(r2.origin, r2.direction, 1e9f);
    if (!drop || !drop->gameObject()->compareTag("Map")) return false;
    const Vec3 q = drop->gameObject()->transform()->position();
    // Column, row and height must all match, which rejects a ray that meets a neighbouring stack
    // or another level of the same cell.
    return std::abs(q.x - b.cellX(m.to)) < 0.5f && std::abs(q.z - b.cellZ(m.to)) < 0.5f &&
           std::abs(q.y - surface) < 0.5f;
  }

  Engine e;
};

}  // namespace

// The hand-made boards (check-levels replays the whole shipped set).
TEST_F(ParByDrags, EveryStarterLevelsParListCompletesItInTheGame) {
  int levels = 0;
  for (auto& ent : fs::directory_iterator(kStarter / "levels")) {
    const std::string f = ent.path().filename().string();
    if (f.rfind("gm", 0) != 0 || ent.path().extension() != ".json") continue;
    const int level = std::stoi(f.substr(2));
    SCOPED_TRACE(f);
    const auto save = levelgen::readLevel(ent.path().string());
    ASSERT_TRUE(save);
    levelgen::Board b = levelgen::boardFromSave(*save).board;
    // The moves themselves are all that is needed, so counting the other solutions is switched
    // off. A search that hits the depth or node limit without a solution fails the next check.
    const levelgen::Solution s = levelgen::solve(b, {.maxDepth = 6, .maxNodes = 2'000'000, .countSolutions = false});
    ASSERT_TRUE(s.solved);

    // The reset comes before the level and part are chosen, so it cannot wipe them, and both are
    // in place before the scene loads.
    resetSharedValues();
    ControladorJuego::nivelActual = level;
    shared::UIManagerSelScript0::parte = partOfLevel(level);
    ASSERT_TRUE(e.loadSceneNow(playSceneOfPart(partOfLevel(level))));
    e.runFrames(60);
    for (const levelgen::Move& m : s.moves) {
      SCOPED_TRACE("(" + std::to_string(m.from.col) + "," + std::to_string(m.from.row) + ") -> (" +
                   std::to_string(m.to.col) + "," + std::to_string(m.to.row) + ")");
      // The pointer is taken before the drag, so the checks afterwards follow this same object and
      // not whatever stands on the target cell.
      GameObject* piece = pieceAt(b.cellX(m.from), b.cellZ(m.from), static_cast<int>(b.at(m.from).size()) - 1);
      ASSERT_NE(piece, nullptr);
      ASSERT_TRUE(drag(b, m));
      // From here b is the board after the move, so the height of the target stack includes the
      // moved piece and size - 1 is its new level.
      b = levelgen::apply(b, m);
      const Vec3 p = piece->transform()->position();
      EXPECT_NEAR(p.x, b.cellX(m.to), 1e-3f);
      EXPECT_NEAR(p.z, b.cellZ(m.to), 1e-3f);
      EXPECT_NEAR(p.y, geometry::rootY(static_cast<int>(b.at(m.to).size()) - 1), 1e-3f);
    }
    // Water needs time to reach the targets. The wait ends as soon as the level completes and
    // gives up after 30 * 60 = 1800 frames.
    for (int i = 0; i < 30 * 60 && !ControladorJuego::misionComplete; ++i) e.frame();
    EXPECT_TRUE(ControladorJuego::misionComplete);
    ++levels;
  }
  EXPECT_GT(levels, 0);
}

// Random boards of every kind, a few random moves each made by real drags:
// every piece lands where the model's move puts it, and after the moves the
// water fills exactly the targets the model says (the game carries its
// water over from move to move; the model starts afresh). SEED and COUNT in
// the environment run other boards by hand.
TEST_F(ParByDrags, RandomMovesLandAsModelledAndTheWaterFollows) {
#if defined(FONTANAL_SANITIZE) || defined(__SANITIZE_ADDRESS__)
  constexpr int kBoards = 12;
#else
  const int kBoards = std::getenv("COUNT") ? std::atoi(std::getenv("COUNT")) : 200;
#endif
  const fontanal::testing::TempFolder dir("drags");
  // Replaces the starter folder as resource root, so level 900 is loaded from the file that each
  // pass of the loop writes anew.
  e.storage().setResourceRoots({dir.path()});
  fontanal::testing::RandomBoards gen(std::getenv("SEED") ? std::atoi(std::getenv("SEED")) : 777);
  // Move choice has its own generator with a fixed seed, so SEED changes the boards but not where
  // this sequence starts.
  std::mt19937 rng(99);
  int agree = 0, ambiguous = 0, drags = 0;
  for (int i = 0; i < kBoards; ++i) {
    levelgen::Board b = gen.next();
    SCOPED_TRACE("board " + std::to_string(i) + ": " + fontanal::testing::describe(b));
    ASSERT_TRUE(files::writeAtomic(dir / "gm900.bytes", writeLevelFile(levelgen::saveFromBoard(b, 900))));
    resetSharedValues();
    ControladorJuego::nivelActual = 900;
    // The part selects the play scene, and it must be one whose board has the size of b: 5 gives
    // part 1, 6 gives part 6 and 7 gives part 8.
    const int part = b.size == 5 ? 1 : b.size == 6 ? 6 : 8;
    shared::UIManagerSelScript0::parte = part;
    ASSERT_TRUE(e.loadSceneNow(playSceneOfPart(part)));
    e.runFrames(90);
    std::string played;
    for (int step = 0; step < 3; ++step) {
      // A complete level locks its pieces (one without targets at once); an
      // ambiguous one may have completed.
      const levelgen::WaterResult now = levelgen::simulate(b);
      if (now.ambiguous || now.complete() || now.requiredFuentes == 0) break;
      auto moves = levelgen::legalMoves(b);
      std::shuffle(moves.begin(), moves.end(), rng);
      const levelgen::Move* chosen = nullptr;
      // A legal move can be hidden from the camera, so the shuffled list is searched for the first
      // one that a pointer could really make, through at most 40 candidates.
      for (std::size_t k = 0; k < moves.size() && k < 40 && !chosen; ++k)
        if (visible(b, moves[k])) chosen = &moves[k];
      // Having no visible move is not a failure; the water is still compared after the moves made
      // so far.
      if (!chosen) break;
      const levelgen::Move m = *chosen;
      played += " (" + std::to_string(m.from.col) + "," + std::to_string(m.from.row) + ")->(" +
                std::to_string(m.to.col) + "," + std::to_string(m.to.row) + ")";
      SCOPED_TRACE("moves" + played);
      GameObject* piece = pieceAt(b.cellX(m.from), b.cellZ(m.from), static_cast<int>(b.at(m.from).size()) - 1);
      ASSERT_TRUE(drag(b, m));
      b = levelgen::apply(b, m);
      const Vec3 p = piece->transform()->position();
      ASSERT_NEAR(p.x, b.cellX(m.to), 1e-3f);
      ASSERT_NEAR(p.z, b.cellZ(m.to), 1e-3f);
      ASSERT_NEAR(p.y, geometry::rootY(static_cast<int>(b.at(m.to).size()) - 1), 1e-3f);
      ++drags;
      // Waits between 0 and 89 frames.
      e.runFrames(static_cast<int>(rng() % 90));  // sometimes the next move comes before the water settles
    }
    const levelgen::WaterResult w = levelgen::simulate(b);
    if (w.ambiguous) {
      ++ambiguous;
      continue;
    }
    // Runs the full 1800 frames with no early exit, so a target that fills late without the model
    // expecting it is seen as well.
    e.runFrames(30 * 60);
    std::set<std::pair<int, int>> game, model;
    for (GameObject* g : e.findObjectsWithTag("Pieza")) {
      bool counted = false;
      for (InletBase* in : g->getComponentsInChildren<InletBase>(true)) counted = counted || in->counted();
      if (!counted || g->destroyRequested()) continue;
      const Vec3 q = g->transform()->position();
      // Turns a world position back into a cell and level by rounding to the nearest index, so
      // small errors in position do not matter. The result uses the same key as the model's set
      // below.
      const int col = static_cast<int>(std::lround((q.x - b.firstCell()) / geometry::kCell));
      const int row = static_cast<int>(std::lround((q.z - b.firstCell()) / geometry::kCell));
      game.insert(
          {row * b.size + col, static_cast<int>(std::lround((q.y - geometry::kGroundRootY) / geometry::kLevel))});
    }
    for (std::size_t k = 0; k < w.filledTargets.size(); ++k)
      model.insert({w.filledTargets[k].row * b.size + w.filledTargets[k].col, w.filledLevels[k]});
    EXPECT_EQ(game, model) << "after moves" << played << "\n" << fontanal::testing::describe(b);
    // The game's own running count must agree too, which checks that it was kept right while moves
    // changed the water.
    EXPECT_EQ(ControladorJuego::numFuentes, w.filled);
    if (game == model) ++agree;
  }
  std::printf("random drags: %d boards, %d drags, %d agree after the moves, %d ambiguous\n", kBoards, drags, agree,
              ambiguous);
  // Breaking out early is allowed, so this makes sure that enough was played: more than one drag
  // per board on average, or at least 201 for 200 boards.
  EXPECT_GT(drags, kBoards);
}
