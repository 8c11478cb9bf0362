// Hints on the shipped levels with the longest solutions: each hint, played
// as the drag it shows, brings the board one move nearer to solved, until
// the level completes; the run then gets at most two stars.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "comfort_fixture.h"
#include "engine/ui/button.h"
#include "levelgen/solver.h"
#include "play/hint_giver.h"
#include "play/level_labels.h"
#include "play/live_board.h"

namespace {

using namespace fontanal;
using namespace fontanal::engine;
using fontanal::testing::ComfortScene;

class Hints : public ComfortScene, public ::testing::WithParamInterface<int> {
 protected:
  HintGiver* hints() { return e.findObjectOfType<HintGiver>(); }
  int size() { return hints()->boardSize; }
  int parNow() {
    auto b = liveBoard(slm()->collect(), size());
    if (!b) return -2;
    const levelgen::Solution s = levelgen::solve(*b, levelgen::SolveLimits{12, 3'000'000, false});
    return s.solved ? s.par : -1;
  }
  // The solver works on its own thread, at its own pace: frames go on
  // meanwhile, as they would for the player.
  bool waitForHint() {
    for (int i = 0; i < 60000 && hints()->busy(); ++i) {
      e.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return hints()->shown().has_value();
  }
  bool glowOn(const levelgen::CellPos& c) {
    levelgen::Board b(size());
    for (GameObject* g : e.findObjectsWithTag("Pieza"))
      if (!g->destroyRequested() && std::abs(g->transform()->position().x - b.cellX(c)) < 0.5f &&
          std::abs(g->transform()->position().z - b.cellZ(c)) < 0.5f && g->transform()->find("fx.PistaBrillo"))
        return true;
    return false;
  }
};

TEST_P(Hints, EachHintedDragBringsTheSolutionOneMoveNearer) {
  open(GetParam());
  int par = parNow();
  ASSERT_GE(par, 3);
  auto* button = hints()->hintButton->getComponent<ui::Button>();
  const levelgen::Board geometry(size());
  int hinted = 0;
  while (!ControladorJuego::misionComplete && hinted < 12) {
    ASSERT_TRUE(button->click());
    ASSERT_TRUE(waitForHint()) << "no hint after " << hinted << " moves: " << labels::textOf(hints()->hintLabel);
    const levelgen::Move m = *hints()->shown();
    EXPECT_TRUE(glowOn(m.from));
    EXPECT_NE(e.find("fx.PistaDestino"), nullptr);
    dragCell(geometry.cellX(m.from), geometry.cellZ(m.from), geometry.cellX(m.to), geometry.cellZ(m.to), 200);
    ++hinted;
    EXPECT_FALSE(hints()->shown()) << "the hint goes once the player has moved";
    EXPECT_EQ(e.find("fx.PistaDestino"), nullptr);
    if (ControladorJuego::misionComplete) break;
    const int next = parNow();
    EXPECT_EQ(next, par - 1) << "after hinted move " << hinted;
    par = next;
  }
  for (int i = 0; i < 900 && !ControladorJuego::primeraVez; ++i) e.frame();
  waitForPar();
  ASSERT_TRUE(ControladorJuego::misionComplete);
  EXPECT_EQ(MoveHistory::moves, hinted);
  EXPECT_EQ(MoveHistory::hintsUsed, hinted);
  EXPECT_EQ(MoveHistory::stars, 2) << "at par, but with hints";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, Hints, ::testing::Values(8, 351));

}  // namespace
