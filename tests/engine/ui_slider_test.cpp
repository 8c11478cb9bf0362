// Sliders dragged by scripted input: the value follows the pointer along the
// track and every change reaches the handler bound by name.
#include <gtest/gtest.h>

#include "ui_scene.h"

using namespace fontanal::engine;
using namespace uitest;

namespace {

// Builds a 400 by 40 slider whose fill and handle are child rects, with the recorder bound to its
// changes. Tests script pointer events by frame number, run the engine, then compare the recorded
// values.
struct SliderScene : ::testing::Test {
  SliderScene() {
    ui::install(e);
    rec = e.createObject("UIManagerOptScript")->addComponent<Recorder>();
    GameObject* cv = canvas(e);
    GameObject* go = rect(e, cv, "volumen1", Vec2(0.5f), Vec2(0, -100), Vec2(400, 40));
    go->addComponent<ui::Image>()->color = Vec4(0.3f, 0.3f, 0.3f, 1);
    slider = go->addComponent<ui::Slider>();
    GameObject* fill = rect(e, go, "Fill", Vec2(0), Vec2(0), Vec2(0));
    fill->getComponent<ui::UiRect>()->stretch();
    fill->addComponent<ui::Image>()->color = Vec4(0.2f, 0.8f, 0.4f, 1);
    slider->fillRect = fill->getComponent<ui::UiRect>();
    GameObject* handle = rect(e, go, "Handle", Vec2(0, 0.5f), Vec2(0), Vec2(30, 50));
    handle->addComponent<ui::Image>()->color = Vec4(1);
    slider->handleRect = handle->getComponent<ui::UiRect>();
    slider->onValueChanged.add(rec, "valor");
    // Layout has to run before the track is read, since along() turns this stored rect into
    // pointer positions. It is read once, so a test that moves the slider must refresh it.
    ui::layout(e);
    track = go->getComponent<ui::UiRect>()->screenRect();
  }
  // t may leave 0..1 to aim past an end: 1.8 lands 0.8 of a track width beyond the right one.
  Vec2 along(float t) const { return Vec2(track.x + track.w * t, track.center().y); }
  Engine e;
  Recorder* rec = nullptr;
  ui::Slider* slider = nullptr;
  ui::Rect track;
};

TEST_F(SliderScene, DragFiresValueChangedWithTheNewValueAndMovesFillAndHandle) {
  // Press at a quarter, drag to three quarters over 5 frames, release.
  e.inputScript().add(2, {InputEvent::Type::PointerDown, along(0.25f)});
  // Moves fall on frames 3 to 7 at 0.35, 0.45, 0.55, 0.65 and 0.75.
  for (int i = 1; i <= 5; ++i) e.inputScript().add(2 + i, {InputEvent::Type::PointerMove, along(0.25f + 0.1f * i)});
  e.inputScript().add(8, {InputEvent::Type::PointerUp, along(0.75f)});
  e.runFrames(2);
  ASSERT_EQ(rec->values.size(), 1u) << "a press on the track jumps to the pointer";
  EXPECT_NEAR(rec->values[0], 0.25f, 1e-4f);
  e.runFrames(7);
  ASSERT_GE(rec->values.size(), 5u);
  EXPECT_NEAR(rec->values.back(), 0.75f, 1e-4f);
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  // Strictly rising values also show that the release at 0.75, where the last move ended, sends no
  // repeat.
  for (std::size_t i = 1; i < rec->values.size(); ++i) EXPECT_GT(rec->values[i], rec->values[i - 1]);
  // One entry is recorded per update, so index 1 is frame 2, the frame of the press.
  EXPECT_FALSE(rec->sawPressed[1]) << "the drag is the slider's, not the game's";

  // Places fill and handle for the final value before their rects are read.
  ui::layout(e);
  const ui::Rect fill = slider->fillRect->screenRect();
  const ui::Rect handle = slider->handleRect->screenRect();
  EXPECT_NEAR(fill.x, track.x, 1e-3f);
  EXPECT_NEAR(fill.w, track.w * 0.75f, 1e-2f);
  EXPECT_NEAR(handle.center().x, along(0.75f).x, 1e-2f);
}

TEST_F(SliderScene, DraggingPastTheEndsClampsFollowsOffTheTrackAndTakesTheReleasePoint) {
  e.inputScript().add(2, {InputEvent::Type::PointerDown, along(0.5f)});
  e.inputScript().add(3, {InputEvent::Type::PointerMove, along(1.8f) + Vec2(0, 200)});
  e.inputScript().add(4, {InputEvent::Type::PointerMove, along(-0.5f)});
  e.inputScript().add(5, {InputEvent::Type::PointerUp, along(0.5f)});  // moved and let go in one frame
  e.runFrames(6);
  // One value per event: the press, both clamped moves, then the release point, which no move
  // event had reported.
  EXPECT_EQ(rec->values, (std::vector<float>{0.5f, 1.0f, 0.0f, 0.5f}));
}

TEST_F(SliderScene, CodeAndLockedSliders) {
  slider->setValueWithoutNotify(0.3f);
  EXPECT_TRUE(rec->values.empty());
  // Setting 0.3 again stays silent only because the quiet call above did store it.
  slider->setValue(0.3f);
  EXPECT_TRUE(rec->values.empty()) << "no change, no notification";
  slider->setValue(2.0f);
  EXPECT_EQ(rec->values, (std::vector<float>{1.0f}));

  slider->interactable = false;
  e.inputScript().add(2, {InputEvent::Type::PointerDown, along(0.1f)});
  e.inputScript().add(3, {InputEvent::Type::PointerUp, along(0.1f)});
  e.runFrames(4);
  EXPECT_EQ(slider->value(), 1.0f);
  // The single entry is the clamped 1.0 from setValue(2.0); the locked press added none.
  EXPECT_EQ(rec->values.size(), 1u);
}

}  // namespace
