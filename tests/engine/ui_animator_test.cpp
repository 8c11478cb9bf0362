// Box animators driven by the boolean parameter "completeOff": the clip
// plays over game time and ends in the state it says.
#include <gtest/gtest.h>

#include "engine/ui/animator.h"
#include "ui_scene.h"

using namespace fontanal::engine;
using namespace uitest;

namespace {

// A box at rest at (0, 40) with one clip for each value of the parameter. No entry clip is set
// here, so a test that wants the box to slide in when shown sets entryClip itself.
struct BoxScene : ::testing::Test {
  BoxScene() {
    ui::install(e);
    GameObject* cv = canvas(e);
    box = rect(e, cv, "cajaComplete", Vec2(0.5f), Vec2(0, 40), Vec2(500, 300));
    box->addComponent<ui::Image>()->cornerRadius = 24;
    rec = box->addComponent<Recorder>();
    anim = box->addComponent<ui::Animator>();
    // The offset is relative to the rest position, so the clip starts at y = 40 - 600 = -560 and
    // ends at 40.
    anim->addClip(ui::AnimClip::slideIn("in", Vec2(0, -600), 0.5f));
    // Ends 600 above rest, at y = 640, faded out and with the box switched off.
    ui::AnimClip out = ui::AnimClip::slideOut("out", Vec2(0, 600), 0.5f, true);
    out.eventAtEnd = "doCajaFuera";
    anim->addClip(out);
    // The default matters: it is the value the parameter returns to when the box is shown again.
    anim->addBool("completeOff", false);
    anim->addTransition("completeOff", false, "in");
    anim->addTransition("completeOff", true, "out");
    rr = box->getComponent<ui::UiRect>();
  }
  Engine e;
  GameObject* box = nullptr;
  Recorder* rec = nullptr;
  ui::Animator* anim = nullptr;
  ui::UiRect* rr = nullptr;
};

TEST_F(BoxScene, OutClipSlidesFadesCallsItsEventAndSwitchesTheBoxOff) {
  e.runFrames(2);
  EXPECT_EQ(rr->anchoredPosition, Vec2(0, 40));
  anim->setBool("completeOff", true);
  // The clip is chosen inside setBool, before another frame has run.
  EXPECT_EQ(anim->playing(), "out");
  e.runFrames(15);  // a quarter second in
  EXPECT_GT(rr->anchoredPosition.y, 40.0f);
  EXPECT_LT(rr->anchoredPosition.y, 640.0f);
  EXPECT_GT(rr->alpha, 0.0f);
  EXPECT_LT(rr->alpha, 1.0f);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_TRUE(rec->calls.empty());
  // 15 + 16 = 31 frames, one more than the 30 that make up half a second at 60 frames a second.
  e.runFrames(16);  // past 0.5 s
  EXPECT_EQ(rr->anchoredPosition, Vec2(0, 640));
  EXPECT_EQ(rr->alpha, 0.0f);
  EXPECT_FALSE(box->activeSelf());
  // The event arrives even though the same clip switches the box off at its end.
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"doCajaFuera"}));
  EXPECT_FALSE(anim->isPlaying());
  e.runFrames(30);
  EXPECT_EQ(rec->calls.size(), 1u) << "the event fires once per clip";
}

TEST_F(BoxScene, ShowingTheBoxAgainStartsOverFromDefaultsAndComesIn) {
  anim->entryClip = "in";
  anim->setBool("completeOff", true);
  e.runFrames(40);
  ASSERT_FALSE(box->activeSelf());
  box->setActive(true);
  EXPECT_FALSE(anim->getBool("completeOff")) << "parameters return to their defaults";
  EXPECT_EQ(anim->playing(), "in");
  // 40 - 600, already in place before a frame runs, so the box does not flash at its rest
  // position.
  EXPECT_EQ(rr->anchoredPosition, Vec2(0, -560)) << "the first pose shows at once";
  EXPECT_EQ(rr->alpha, 0.0f);
  e.runFrames(31);
  EXPECT_EQ(rr->anchoredPosition, Vec2(0, 40));
  EXPECT_EQ(rr->alpha, 1.0f);
  EXPECT_TRUE(box->activeSelf());
}

TEST_F(BoxScene, SettingTheSameValueOrAnUnusedParameterPlaysNothing) {
  e.runFrames(1);
  anim->setBool("completeOff", false);
  EXPECT_FALSE(anim->isPlaying());
  // This name was not declared with addBool and has no transition. The value is still stored, and
  // no clip starts.
  anim->setBool("solutionOff", true);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_TRUE(anim->getBool("solutionOff"));
  // An inactive animator remembers the value but plays when it is next shown.
  box->setActive(false);
  anim->setBool("completeOff", true);
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(BoxScene, FadedBoxIsNotDrawnAndHalfFadedDrawsAtHalfAlpha) {
  anim->setBool("completeOff", true);
  e.runFrames(40);
  box->setActive(true);  // no entry clip: back to rest
  EXPECT_EQ(rr->anchoredPosition, Vec2(0, 40));
  EXPECT_EQ(rr->alpha, 1.0f);
  rr->alpha = 0.5f;
  auto quads = ui::buildDrawList(e);
  // The canvas has no graphic of its own, so the box's image is the one quad.
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(quads[0].radius, 24.0f);
  rr->alpha = 0.0f;
  EXPECT_TRUE(ui::buildDrawList(e).empty());
}

}  // namespace
