// Solutions and credits in the real play scene: the swap through the board
// snapshot and back, the confirmation and no-credits boxes.
#include "play_scene.h"

namespace fontanal::testing {
namespace {

using CJ = shared::ControladorJuego;
using engine::Vec3;
using engine::Vec4;

TEST_F(PlayScene, ASolutionCostsOneCreditOnceRestoresThePlayersBoardAndNeverCompletes) {
  writeLevel(12, openRow(), solvedRow());
  open(12);
  EXPECT_EQ(SaveLoadManager::numSoluciones, 6);
  EXPECT_EQ(textOf(slm()->textNumS), "6");
  // The player's own move, to be found again after the solution.
  pieceNamed("CanalRecto13")->transform()->setPosition(Vec3(40, geometry::rootY(0), 40));
  frames(2);

  ASSERT_TRUE(click(slm()->solutionButton));
  EXPECT_FALSE(CJ::piezasMovibles);
  ASSERT_TRUE(shown(slm()->cajaSolution));
  EXPECT_FALSE(interactable(slm()->MenuButton));
  ASSERT_TRUE(click(slm()->cajaSolution->transform()->findDeep("okButton")->gameObject()));
  EXPECT_FALSE(shown(slm()->cajaSolution));
  EXPECT_TRUE(slm()->solution);
  EXPECT_EQ(SaveLoadManager::numSoluciones, 5);
  EXPECT_EQ(e().prefs().getInt("NumSoluciones", 6), 5);
  EXPECT_EQ(e().prefs().getInt("Sol12", 0), 1);
  EXPECT_EQ(textOf(slm()->textNumS), "5");
  EXPECT_TRUE(shown(slm()->backButton));
  EXPECT_FALSE(shown(slm()->solutionButton));
  EXPECT_FALSE(shown(slm()->botonNumSol));

  // The solved board runs its water, but nothing counts and nothing completes.
  seconds(4);
  EXPECT_EQ(pieceNamed("CanalRecto13")->transform()->position(), Vec3(0, geometry::rootY(0), 0));
  EXPECT_EQ(CJ::numFuentes, 0);
  EXPECT_FALSE(CJ::misionComplete);
  EXPECT_FALSE(cj()->completado);
  EXPECT_FALSE(CJ::piezasMovibles);

  ASSERT_TRUE(click(slm()->backButton));
  frames(2);
  EXPECT_FALSE(slm()->solution);
  EXPECT_TRUE(CJ::chequearFuentes);
  EXPECT_TRUE(CJ::piezasMovibles);
  ASSERT_EQ(pieces().size(), 3u);
  EXPECT_EQ(pieceNamed("CanalRecto13")->transform()->position(), Vec3(40, geometry::rootY(0), 40));
  EXPECT_TRUE(interactable(slm()->MenuButton));
  seconds(4);
  EXPECT_EQ(CJ::numFuentes, 0);
  EXPECT_FALSE(CJ::misionComplete);

  // Paid: shown at once, free, with the paid colour from the start of a later visit.
  open(12);
  EXPECT_EQ(colourOf(slm()->solutionButton), Vec4(146, 248, 180, 255) / 255.0f);
  ASSERT_TRUE(click(slm()->solutionButton));
  EXPECT_FALSE(shown(slm()->cajaSolution));
  EXPECT_TRUE(slm()->solution);
  EXPECT_EQ(SaveLoadManager::numSoluciones, 5);
}

TEST_F(PlayScene, WithNoCreditsTheNoCreditsBoxClosesBackToPlayWithNothingSpent) {
  writeLevel(12, openRow(), solvedRow());
  e().prefs().setInt("NumSoluciones", 0);
  open(12);
  ASSERT_TRUE(click(slm()->solutionButton));
  EXPECT_TRUE(shown(slm()->cajaNoMore));
  EXPECT_FALSE(shown(slm()->cajaSolution));
  EXPECT_FALSE(CJ::piezasMovibles);
  ASSERT_TRUE(click(slm()->cajaNoMore->transform()->findDeep("closeButton")->gameObject()));
  EXPECT_FALSE(shown(slm()->cajaNoMore));
  EXPECT_TRUE(CJ::piezasMovibles);
  EXPECT_TRUE(interactable(slm()->solutionButton));
  EXPECT_FALSE(slm()->solution);
  frames(2);
  EXPECT_EQ(pieceNamed("CanalRecto13")->transform()->position().z, 40.0f);
  EXPECT_EQ(e().prefs().getInt("NumSoluciones", -1), 0);
  EXPECT_EQ(e().prefs().getInt("Sol12", 0), 0);
}

TEST_F(PlayScene, CancelReturnsToPlayAndAFailedSnapshotSwapsNothingAndSpendsNothing) {
  writeLevel(12, openRow(), solvedRow());
  open(12);
  ASSERT_TRUE(click(slm()->solutionButton));
  slm()->cancelSolution();
  EXPECT_FALSE(shown(slm()->cajaSolution));
  EXPECT_TRUE(CJ::piezasMovibles);
  EXPECT_EQ(SaveLoadManager::numSoluciones, 6);

  // The snapshot's folder cannot be written: the player's board stays.
  std::filesystem::remove_all(dir() / "designer");
  { std::ofstream(dir() / "designer") << "not a folder"; }
  ASSERT_TRUE(click(slm()->solutionButton));
  ASSERT_TRUE(click(slm()->cajaSolution->transform()->findDeep("okButton")->gameObject()));
  EXPECT_FALSE(slm()->solution);
  EXPECT_TRUE(CJ::chequearFuentes);
  EXPECT_TRUE(CJ::piezasMovibles);
  EXPECT_EQ(SaveLoadManager::numSoluciones, 6);
  EXPECT_EQ(e().prefs().getInt("Sol12", 0), 0);
  frames(2);
  EXPECT_EQ(pieces().size(), 3u);
  EXPECT_EQ(pieceNamed("CanalRecto13")->transform()->position().z, 40.0f);
}

TEST_F(PlayScene, TheTestSolutionBuildsTheSolvedBoardWithoutCreditOrSnapshot) {
  writeLevel(12, openRow(), solvedRow());
  open(12);
  slm()->doTestSolution();
  frames(2);
  EXPECT_FALSE(slm()->solution);
  EXPECT_EQ(SaveLoadManager::numSoluciones, 6);
  EXPECT_FALSE(std::filesystem::exists(dir() / "designer" / "gs0.bytes"));
  EXPECT_EQ(pieceNamed("CanalRecto13")->transform()->position().z, 0.0f);
  ASSERT_GT(framesUntilComplete(400), 0) << "a developer's shortcut: the solved board counts";
}

}  // namespace
}  // namespace fontanal::testing

namespace fontanal::testing {
namespace {

using CJ = shared::ControladorJuego;

// The solved board stands where the player's pieces stand, its water still
// running when the boards swap. Whichever frame of the 51-frame check cycle a
// swap falls on, paid or not, neither board may count the other's water: the
// player's open board never completes and no progress is written. The check
// counter holds while the solution is shown, so the swap back falls on the
// same frame of the cycle as the swap there.
TEST_F(PlayScene, SwappingBoardsOnAnyFrameOfTheCheckCycleNeverCompletesTheOpenBoard) {
  writeLevel(12, openRow(), solvedRow());
  for (const bool paid : {false, true}) {
    for (int offset = 0; offset <= 50; ++offset) {
      SCOPED_TRACE((paid ? "paid, " : "unpaid, ") + std::to_string(offset) + " frames before a check");
      e().prefs().deleteAll();
      if (paid) e().prefs().setInt("Sol12", 1);
      open(12);
      // Between frames the counter reads 1..51; at 51 the next frame checks.
      for (int guard = 0; cj()->contadorUpdate != 51 - offset && guard < 60; ++guard) frames(1);
      ASSERT_EQ(cj()->contadorUpdate, 51 - offset);

      ASSERT_TRUE(click(slm()->solutionButton));
      if (!paid) {
        ASSERT_TRUE(click(slm()->cajaSolution->transform()->findDeep("okButton")->gameObject()));
      }
      ASSERT_TRUE(slm()->solution);
      seconds(3);  // the solved board's water reaches its pool
      ASSERT_EQ(cj()->contadorUpdate, 51 - offset);

      ASSERT_TRUE(click(slm()->backButton));
      ASSERT_FALSE(slm()->solution);
      frames(2 * 51 + 2);
      EXPECT_FALSE(CJ::misionComplete);
      EXPECT_EQ(CJ::numFuentes, 0);
      EXPECT_FALSE(cj()->completado);
      EXPECT_FALSE(e().prefs().hasKey("levelMaxP1"));
      ASSERT_EQ(pieces().size(), 3u);
      EXPECT_EQ(pieceNamed("CanalRecto13")->transform()->position().z, 40.0f);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace fontanal::testing

namespace fontanal::testing {
namespace {

using CJ = shared::ControladorJuego;
using engine::Vec2;
using engine::Vec3;

// A channel let go over the gap is still gliding down when the (paid)
// solution opens at once. The board that comes back has it where it was
// landing, on its cell and in the water network, so the level completes.
TEST_F(PlayScene, APieceGlidingWhenTheSolutionOpensComesBackLandedAndWatered) {
  writeLevel(12, openRow(), solvedRow());
  e().prefs().setInt("Sol12", 1);
  open(12);
  frames(30);
  ASSERT_NO_FATAL_FAILURE(carry(0, 40, 0, 0));
  auto* drag = e().findObjectOfType<MoveBloque>();
  frames(3);
  engine::GameObject* channel = pieceNamed("CanalRecto13");
  ASSERT_TRUE(drag->fijarPieza);
  const Vec3 landing = drag->puntoFinal;
  EXPECT_NEAR(landing.x, 0, 1e-3f);
  EXPECT_NEAR(landing.y, geometry::rootY(0), 1e-3f);
  EXPECT_NEAR(landing.z, 0, 1e-3f);
  ASSERT_GT(channel->transform()->position().y, landing.y + 1) << "no longer gliding";

  ASSERT_TRUE(click(slm()->solutionButton));
  ASSERT_TRUE(slm()->solution);
  frames(30);
  ASSERT_TRUE(click(slm()->backButton));
  frames(2);
  channel = pieceNamed("CanalRecto13");
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->transform()->position(), landing);
  EXPECT_FALSE(MoveBloque::MoviendoBloque);
  EXPECT_GT(framesUntilComplete(400), 0) << "the channel came back dry";
}

}  // namespace
}  // namespace fontanal::testing
