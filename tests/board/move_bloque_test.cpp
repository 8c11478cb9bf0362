// The drag controller on a real board: grab, carry, target rules, landing,
// water detection and the drop sound, and what locking or clearing the board
// during a carry does.
#include "board_fixture.h"

namespace fontanal::test {
namespace {

using C = shared::ControladorJuego;

void expectAt(GameObject* g, const Vec3& p) {
  const Vec3 q = g->transform()->position();
  EXPECT_NEAR(q.x, p.x, 1e-4f);
  EXPECT_NEAR(q.y, p.y, 1e-4f);
  EXPECT_NEAR(q.z, p.z, 1e-4f);
}

TEST_F(BoardTest, CreatingTheControllerClearsALeftoverMovingFlag) {
  MoveBloque::MoviendoBloque = true;  // a carry cut short by leaving the last level
  C::piezasMovibles = false;
  load();
  EXPECT_FALSE(MoveBloque::MoviendoBloque);
  EXPECT_TRUE(C::piezasMovibles);
}

TEST_F(BoardTest, PressAndReleaseInOneFrameLandsThePieceBackWithSoundAndWater) {
  load();
  GameObject* p = piece(cell(1, 2), 0);
  const Vec2 at = screenOf(topOf(rootAt(cell(1, 2), 0)));
  input(now() + 1, InputEvent::Type::PointerDown, at);
  input(now() + 1, InputEvent::Type::PointerUp, at);
  e.frame();
  EXPECT_FALSE(rig.drag->isMouseDragging);
  settle();
  expectAt(p, rootAt(cell(1, 2), 0));
  EXPECT_TRUE(waterOn(p));
  EXPECT_EQ(dropSounds(), 1);
  EXPECT_EQ(p->transform()->find("objeto")->gameObject()->layer(), layers::kBloque);
  EXPECT_FALSE(MoveBloque::MoviendoBloque);
  EXPECT_FALSE(rig.drag->planoGuia->activeSelf());
}

// Drops into a gap, onto one piece and onto a stack of two: the piece snaps
// onto the first free level, at a root height of exactly 3.95 + 8k.
TEST_F(BoardTest, ADragCarriesThePieceAndSnapsOnTheFirstFreeLevel) {
  for (int below = 0; below <= 2; ++below) {
    SCOPED_TRACE(below);
    load();
    GameObject* p = piece(cell(1, 2), 0);
    for (int k = 0; k < below; ++k) piece(cell(3, 2), k);
    const Vec3 dest = topOf(rootAt(cell(3, 2), below - 1));
    const Vec3 aim = below == 0 ? Vec3(dest.x, 0.05f, dest.z) : dest;
    const std::uint64_t up = drag(screenOf(topOf(rootAt(cell(1, 2), 0))), carryPointer(aim), 20);
    runTo(up - 1);
    EXPECT_TRUE(MoveBloque::MoviendoBloque);
    EXPECT_FALSE(waterOn(p)) << "silent while carried";
    EXPECT_GT(p->transform()->position().y, geometry::rootY(below) + 5) << "carried above the board";
    runTo(up);
    settle();
    expectAt(p, rootAt(cell(3, 2), below));
    EXPECT_FLOAT_EQ(p->transform()->position().y, geometry::rootY(below));
    EXPECT_TRUE(waterOn(p));
    EXPECT_EQ(dropSounds(), 1);
  }
}

// At any frame rate the piece is live again at least one frame before it snaps.
TEST_F(BoardTest, WaterDetectionReturnsBeforeTheSnapAtLowFrameRates) {
  EXPECT_LT(MoveBloque().factorDiferencia1, MoveBloque().factorDiferencia);
  for (float dt : {1.0f / 60, 1.0f / 20, 0.1f}) {
    SCOPED_TRACE(dt);
    load();
    GameObject* p = piece(cell(1, 2), 0);
    const std::uint64_t up =
        drag(screenOf(topOf(rootAt(cell(1, 2), 0))), carryPointer(Vec3(cell(3, 2).x, 0.05f, cell(3, 2).z)), 10);
    while (now() < up) e.frame(dt);
    const Vec3 final = rootAt(cell(3, 2), 0);
    int liveFramesBeforeSnap = 0;
    for (int i = 0; i < 200 && MoveBloque::MoviendoBloque; ++i) {
      e.frame(dt);
      if (MoveBloque::MoviendoBloque && waterOn(p)) ++liveFramesBeforeSnap;
    }
    expectAt(p, final);
    EXPECT_GE(liveFramesBeforeSnap, 1);
  }
}

TEST_F(BoardTest, APieceWithSomethingOnItCannotBeGrabbed) {
  load();
  GameObject* below = piece(cell(2, 2), 0);
  GameObject* above = piece(cell(2, 2), 1);
  // The lower piece's front face, under the one on top.
  const Vec3 front = rootAt(cell(2, 2), 0) + Vec3(0, 0, -geometry::kBodyWidth / 2 - 0.05f);
  drag(screenOf(front), screenOf(front) + Vec2(200, 0), 10);
  e.frame();
  EXPECT_FALSE(MoveBloque::MoviendoBloque);
  EXPECT_FALSE(rig.drag->getTarget);
  runTo(now() + 60);
  expectAt(below, rootAt(cell(2, 2), 0));
  expectAt(above, rootAt(cell(2, 2), 1));
  // The piece on top can be taken.
  input(now() + 1, InputEvent::Type::PointerDown, screenOf(topOf(rootAt(cell(2, 2), 1))));
  e.frame();
  EXPECT_TRUE(MoveBloque::MoviendoBloque);
  EXPECT_EQ(rig.drag->pieza(), above);
}

// A pool top (layer "Suelo1") and a target over the height limit are shown
// on the second plane and the piece goes back to its own place (the pointer
// jumps there, so no valid target is passed on the way).
TEST_F(BoardTest, ARefusedTargetReturnsThePiece) {
  struct Case {
    const char* what;
    int stack;           // pieces standing on the target cell
    const char* topOne;  // template of the top piece
  };
  for (const Case& c : {Case{"pool top", 1, "PiscinaTest"}, Case{"over the height limit", 7, "BloqueTest"}}) {
    SCOPED_TRACE(c.what);
    load();
    // No pointer offset: the first carry frame then targets the piece's own
    // cell rather than the neighbour the offset ray would meet.
    rig.drag->varx = rig.drag->vary = 0;
    GameObject* p = piece(cell(1, 1), 0);
    for (int k = 0; k < c.stack; ++k) piece(cell(3, 3), k, k == c.stack - 1 ? c.topOne : "BloqueTest");
    const Vec3 top = topOf(rootAt(cell(3, 3), c.stack - 1));
    const std::uint64_t up = drag(screenOf(topOf(rootAt(cell(1, 1), 0))), carryPointer(top), 1);
    runTo(up - 1);
    EXPECT_FALSE(rig.drag->planoG);
    EXPECT_TRUE(rig.drag->planoGuia1->activeSelf());
    EXPECT_NEAR(rig.drag->planoGuia1->transform()->position().x, cell(3, 3).x, 1e-4f);
    EXPECT_NEAR(rig.drag->planoGuia->transform()->position().x, cell(1, 1).x, 1e-4f);
    EXPECT_NEAR(rig.drag->planoGuia->transform()->position().z, cell(1, 1).z, 1e-4f);
    runTo(up);
    settle();
    expectAt(p, rootAt(cell(1, 1), 0));
  }
}

TEST_F(BoardTest, NothingMovesWhilePiecesAreLocked) {
  load();
  GameObject* p = piece(cell(1, 2), 0);
  C::piezasMovibles = false;
  const std::uint64_t up = drag(screenOf(topOf(rootAt(cell(1, 2), 0))), carryPointer(Vec3(40, 0.05f, 20)), 20);
  runTo(up + 60);
  expectAt(p, rootAt(cell(1, 2), 0));
  EXPECT_FALSE(MoveBloque::MoviendoBloque);
  EXPECT_TRUE(waterOn(p));

  // Locked in the middle of a carry: the piece stays put; once unlocked, with
  // the pointer long released, it lands on its last valid target.
  C::piezasMovibles = true;
  const std::uint64_t up2 = drag(screenOf(topOf(rootAt(cell(1, 2), 0))), carryPointer(Vec3(40, 0.05f, 20)), 20);
  runTo(up2 - 5);
  C::piezasMovibles = false;
  const Vec3 held = p->transform()->position();
  runTo(up2 + 30);
  expectAt(p, held);
  EXPECT_TRUE(MoveBloque::MoviendoBloque);
  C::piezasMovibles = true;
  settle();
  expectAt(p, rootAt(cell(3, 2), 0));
  EXPECT_EQ(p->transform()->find("objeto")->gameObject()->layer(), layers::kBloque);
}

// The board rebuilt under a carried piece (a solution shown, a restart) must
// not leave the controller holding a freed handle or the view frozen.
TEST_F(BoardTest, ClearingTheBoardDuringACarryEndsIt) {
  load();
  GameObject* p = piece(cell(1, 2), 0);
  const std::uint64_t up = drag(screenOf(topOf(rootAt(cell(1, 2), 0))), carryPointer(Vec3(40, 0.05f, 20)), 20);
  runTo(up - 10);
  ASSERT_TRUE(MoveBloque::MoviendoBloque);
  C::piezasMovibles = false;
  e.destroy(p);
  runTo(up + 5);
  EXPECT_FALSE(MoveBloque::MoviendoBloque);
  EXPECT_FALSE(rig.drag->isMouseDragging);
  EXPECT_FALSE(rig.drag->fijarPieza);
  C::piezasMovibles = true;
  GameObject* q = piece(cell(1, 2), 0);  // the rebuilt board
  const std::uint64_t up2 = drag(screenOf(topOf(rootAt(cell(1, 2), 0))), carryPointer(Vec3(40, 0.05f, 20)), 20);
  runTo(up2);
  settle();
  expectAt(q, rootAt(cell(3, 2), 0));
}

}  // namespace
}  // namespace fontanal::test
