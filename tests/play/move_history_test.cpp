// Moves against par, Undo and the stars of a run, on the shipped first level
// played by real drags.
#include <gtest/gtest.h>

#include "comfort_fixture.h"
#include "engine/audio/null_audio_device.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "play/level_labels.h"

namespace {

using namespace fontanal;
using namespace fontanal::engine;
using fontanal::testing::ComfortScene;

using MoveRecord = ComfortScene;

// Level 1: the channel at (20, -20) belongs between the fountain at (-20, 20)
// and the pool at (20, 20).
constexpr float kChannelX = 20, kChannelZ = -20, kGapX = 0, kGapZ = 20;

// Counts the frames run until both flags hold. They are read before each frame, so the result is 0
// when the level is already complete, and callers must test for >= 0. Running out of frames gives
// -1.
int framesUntilComplete(Engine& e, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (ControladorJuego::misionComplete && ControladorJuego::primeraVez) return i;
    e.frame();
  }
  return -1;
}

// The pairs are level and par. With level 1 in the catalogue its par is there as soon as the level
// opens, so this test never waits for the solver.
TEST_F(MoveRecord, OneDragSolvesLevelOneAtParForThreeStars) {
  writeCatalogue({{1, 1}, {2, 4}});
  open(1);
  EXPECT_EQ(MoveHistory::par, 1);
  EXPECT_EQ(labels::textOf(history()->movesLabel), "Moves 0 / par 1");
  dragCell(kChannelX, kChannelZ, kGapX, kGapZ, 0);
  ASSERT_GE(framesUntilComplete(e, 900), 0);
  // One more frame after completion, so that the stars and result labels are filled in before they
  // are read.
  e.frame();
  EXPECT_EQ(MoveHistory::moves, 1);
  EXPECT_EQ(MoveHistory::stars, 3);
  EXPECT_EQ(labels::textOf(history()->movesLabel), "Moves 1 / par 1");
  EXPECT_EQ(labels::textOf(history()->starsLabel), "\u2605\u2605\u2605");
  EXPECT_EQ(labels::textOf(history()->resultLabel), "1 move, par 1");
  EXPECT_EQ(e.prefs().getInt("Estrellas1", 0), 3);
}

TEST_F(MoveRecord, WrongMoveUndoneThenRightMoveCountsTwo) {
  writeCatalogue({{1, 1}});
  open(1);
  const auto start = boardNow();
  dragCell(kChannelX, kChannelZ, 0, -20);
  ASSERT_EQ(MoveHistory::moves, 1);
  // Makes sure the wrong move really changed the board; otherwise the later comparison with the
  // start would prove nothing about Undo.
  ASSERT_NE(boardNow(), start);
  EXPECT_TRUE(history()->canUndo());

  // Input is stamped with the frame it belongs to. The key goes down on the next frame and up on
  // the one after.
  const std::uint64_t f = e.time().frameCount + 1;
  key(f, Key::Backspace, true);
  key(f + 1, Key::Backspace, false);
  waitGlide();
  e.runFrames(60);
  EXPECT_EQ(boardNow(), start);
  EXPECT_EQ(MoveHistory::moves, 1) << "Undo takes no move back and adds none";
  EXPECT_FALSE(history()->canUndo());
  // The channel back in its place carries no water: nothing filled.
  EXPECT_EQ(ControladorJuego::numFuentes, 0);

  dragCell(kChannelX, kChannelZ, kGapX, kGapZ, 0);
  ASSERT_GE(framesUntilComplete(e, 900), 0);
  e.frame();
  // The undone move still counts, so the total is 2 against par 1, within par + 2 and worth two
  // stars.
  EXPECT_EQ(MoveHistory::moves, 2);
  EXPECT_EQ(MoveHistory::stars, 2);
  // Once complete there is nothing to take back, by key or button.
  EXPECT_FALSE(history()->canUndo());
  const auto done = boardNow();
  // The other Undo shortcut, with Ctrl pressed one frame before Z so that it is already held when
  // Z arrives.
  const std::uint64_t g = e.time().frameCount + 1;
  key(g, Key::Ctrl, true);
  key(g + 1, Key::Z, true);
  e.runFrames(90);
  EXPECT_EQ(boardNow(), done);
  EXPECT_FALSE(history()->undoButton->getComponent<ui::Button>()->interactable);
}

TEST_F(MoveRecord, UndoWalksBackSeveralMovesToTheStart) {
  open(1);
  const auto start = boardNow();
  // Each drag starts on the cell where the one before ended: (20, -20) to (0, -20), to (0, 0), to
  // (-20, 0). None of them puts the channel in the gap, so the level stays open and Undo stays
  // available.
  dragCell(kChannelX, kChannelZ, 0, -20);
  dragCell(0, -20, 0, 0);
  dragCell(0, 0, -20, 0);
  ASSERT_EQ(MoveHistory::moves, 3);
  // No catalogue is written here, so par comes from the solver and must have arrived before the
  // label is checked at the end.
  waitForPar();
  auto* undo = history()->undoButton->getComponent<ui::Button>();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(undo->click()) << "Undo " << i;
    const std::size_t left = history()->steps().size();
    // Each press takes off one step: 2, 1, then 0 are left.
    EXPECT_EQ(left, 2u - static_cast<std::size_t>(i));
    undo->click();  // a second press while the piece glides back does nothing
    EXPECT_EQ(history()->steps().size(), left);
    // The glide has to end before the next round, because a press during it is ignored.
    waitGlide();
    e.frame();
  }
  EXPECT_FALSE(undo->interactable);
  EXPECT_EQ(boardNow(), start);
  EXPECT_EQ(MoveHistory::moves, 3);
  EXPECT_EQ(MoveHistory::par, 1) << "no catalogue: the solver's par";
  EXPECT_EQ(labels::textOf(history()->movesLabel), "Moves 3 / par 1");
}

TEST_F(MoveRecord, DropBackInPlaceIsNoMoveAndRetryStartsAfresh) {
  open(1);
  auto* d = drag();
  const std::uint64_t before = d->landings;
  const Vec2 at = screenOf(Vec3(kChannelX, geometry::rootY(0) + geometry::kDropSurfaceAbove, kChannelZ));
  const std::uint64_t f = e.time().frameCount + 1;
  // Press and release fall on the same frame and the same point, so the piece is lifted and set
  // down where it stood.
  add(f, InputEvent::Type::PointerDown, at);
  add(f, InputEvent::Type::PointerUp, at);
  waitGlide();
  // The landing proves that the press did reach the piece; without this check, a miss would also
  // leave the move count at 0.
  EXPECT_EQ(d->landings, before + 1);
  EXPECT_EQ(MoveHistory::moves, 0);

  // A real move first, so that the restart has a count and an undo step to clear.
  dragCell(kChannelX, kChannelZ, 0, -20);
  ASSERT_EQ(MoveHistory::moves, 1);
  auto* retry = slm()->RestartButton->getComponent<ui::Button>();
  ASSERT_TRUE(retry->click());
  e.runFrames(2);
  EXPECT_EQ(MoveHistory::moves, 0);
  EXPECT_FALSE(history()->canUndo());
}

TEST_F(MoveRecord, WithoutACatalogueEntryTheSolverGivesPar) {
  // The catalogue exists but lists only level 2, so level 1 has to fall back on the solver.
  writeCatalogue({{2, 4}});
  open(1);
  dragCell(kChannelX, kChannelZ, kGapX, kGapZ, 0);
  ASSERT_GE(framesUntilComplete(e, 900), 0);
  // The level may be complete before par is known. The stars depend on par, so they are read only
  // after this wait.
  waitForPar();
  EXPECT_FALSE(history()->parPending());
  EXPECT_EQ(MoveHistory::par, 1);
  EXPECT_EQ(MoveHistory::stars, 3);
  EXPECT_EQ(e.prefs().getInt("Estrellas1", 0), 3);
}

// A press on the fixed fountain shakes it with a soft sound, and the same
// swipe that turns the view from open ground leaves the view alone.
TEST_F(MoveRecord, FixedPieceShakesInsteadOfTurningTheView) {
  open(1);
  auto* audio = dynamic_cast<audio::NullAudioDevice*>(&e.audioDevice());
  ASSERT_NE(audio, nullptr);
  // Sounds from opening the level are dropped, so a "Refuse" found later belongs to the swipe.
  audio->clearEvents();
  GameObject* fountain = nullptr;
  for (GameObject* g : e.findObjectsWithTag("Pieza"))
    if (g->name().rfind("Hierba1_3", 0) == 0) fountain = g;
  ASSERT_NE(fountain, nullptr);
  const Vec3 where = fountain->transform()->position();
  // Only queues the input: a press, eight moves of 40 pixels each and a release at 320 on the
  // tenth frame. The caller must run the frames.
  auto swipe = [&](Vec2 from) {
    const std::uint64_t f = e.time().frameCount + 1;
    add(f, InputEvent::Type::PointerDown, from);
    for (int k = 1; k <= 8; ++k) add(f + k, InputEvent::Type::PointerMove, from + Vec2(40.0f * k, 0));
    add(f + 9, InputEvent::Type::PointerUp, from + Vec2(320, 0));
  };
  swipe(screenOf(where + Vec3(0, geometry::kDropSurfaceAbove, 0)));
  // Four frames are enough to catch the fountain in mid-shake, with the pointer still down; the 60
  // below play out the rest of the swipe.
  e.runFrames(4);
  EXPECT_EQ(drag()->refusals, 1u);
  bool shaken = false;
  // The shake moves only the drawing offset. The piece's own position must stay as it was, which
  // is checked once the offsets are back to zero.
  for (auto* r : fountain->getComponentsInChildren<MeshRenderer>()) shaken |= glm::length(r->drawOffset) > 0.05f;
  EXPECT_TRUE(shaken);
  e.runFrames(60);
  for (auto* r : fountain->getComponentsInChildren<MeshRenderer>()) EXPECT_EQ(r->drawOffset, Vec3(0));
  EXPECT_EQ(fountain->transform()->position(), where);
  EXPECT_FALSE(shared::SwipeHandler2::girado);
  bool knocked = false;
  for (const auto& ev : audio->events())
    knocked |= ev.kind == audio::NullAudioDevice::Event::Play && ev.clip == "Refuse";
  EXPECT_TRUE(knocked);

  // The counterpart to the swipe above: it turns the view from here, which shows that the gesture
  // was long enough and that the fountain was what held it back.
  swipe(screenOf(Vec3(-20, geometry::kCellSurfaceY, -20)));  // an empty cell
  e.runFrames(40);
  EXPECT_TRUE(shared::SwipeHandler2::girado);
  EXPECT_EQ(drag()->refusals, 1u);
}

// Only pieces a player can lift carry the corner grips, on every board built.
TEST_F(MoveRecord, MovablePiecesCarryGripsFixedOnesNone) {
  open(1);
  // Pieces already marked for destruction are left out, so a board being replaced after a restart
  // is not counted together with the new one.
  auto grips = [&] {
    std::vector<std::string> out;
    for (GameObject* g : e.findObjectsWithTag("Pieza"))
      if (!g->destroyRequested() && g->transform()->find("asas")) out.push_back(g->name());
    return out;
  };
  // Comparing the whole list checks both halves at once: the channel has grips, and no other piece
  // does.
  EXPECT_EQ(grips(), std::vector<std::string>{"CanalRecto13"});
  ASSERT_TRUE(slm()->RestartButton->getComponent<ui::Button>()->click());
  e.runFrames(5);
  EXPECT_EQ(grips(), std::vector<std::string>{"CanalRecto13"});
}

}  // namespace
