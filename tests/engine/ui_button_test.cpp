// Buttons driven by scripted pointer and keyboard input through the real
// frame loop: who gets the click, with what argument, and what the game
// still sees of the pointer.
#include <gtest/gtest.h>

#include <functional>

#include "ui_scene.h"

using namespace fontanal::engine;
using namespace uitest;

namespace {

// Kept apart from the test fixture so that a test can create as many fresh scenes as it needs,
// each with its own engine, recorder and input script.
struct Scene {
  Scene() {
    ui::install(e);
    rec = e.createObject("Manager")->addComponent<Recorder>();
    cv = canvas(e);
    level7 = button(e, cv, "Level7", Vec2(0.5f), Vec2(0));
    // The recorder notes this call as "Level 7", handler name and argument together.
    level7->onClick.add(rec, "Level", 7);
    // The layout comes before the centre is read, because a button's place on screen is a result
    // of layout.
    ui::layout(e);
    on = centreOf(level7);
    off = on + Vec2(400, 0);
  }
  // Schedules an event for a frame, counted from 1. Events must be added before that frame runs.
  void at(std::uint64_t frame, InputEvent::Type t, Vec2 p) { e.inputScript().add(frame, {t, p}); }
  Engine e;
  Recorder* rec = nullptr;
  GameObject* cv = nullptr;
  ui::Button* level7 = nullptr;
  Vec2 on{0}, off{0};
};

// Inherits the scene's members, so tests use on, off and at() directly. Tests that loop over cases
// make local scenes instead.
struct ButtonScene : ::testing::Test, Scene {};

using T = InputEvent::Type;

TEST_F(ButtonScene, ClickOnReleaseCallsTheBoundHandlerWithItsArgumentOnce) {
  at(2, T::PointerDown, on);
  at(4, T::PointerUp, on);
  // Runs frames 1 to 3. The release waits in the script for frame 4.
  e.runFrames(3);
  EXPECT_TRUE(rec->calls.empty()) << "a press alone does not click";
  EXPECT_TRUE(level7->pressedNow());
  e.runFrames(1);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"Level 7"}));
  // Idle frames after the release must not repeat the click.
  e.runFrames(5);
  EXPECT_EQ(rec->calls.size(), 1u);
  EXPECT_FALSE(level7->pressedNow());
}

// One row of the table: what the pointer does and how many clicks must come of it.
struct Gesture {
  const char* name;
  std::function<void(Scene&)> setUp;
  int clicks;
};

TEST_F(ButtonScene, GesturesTable) {
  // Each case runs in a fresh scene (a sub-fixture per row).
  const Gesture cases[] = {
      {"released the same frame it went down",
       [](Scene& s) {
         // Both events fall in one frame, so they have to be handled one by one. Looking only at
         // the button's state at the end of the frame would miss the click.
         s.at(2, T::PointerDown, s.on);
         s.at(2, T::PointerUp, s.on);
       },
       1},
      {"released away from the button",
       [](Scene& s) {
         s.at(2, T::PointerDown, s.on);
         s.at(3, T::PointerMove, s.off);
         s.at(4, T::PointerUp, s.off);
       },
       0},
      {"slid off and back before release",
       [](Scene& s) {
         // Leaving the button does not cancel the press. What counts is where the pointer is when
         // it is released.
         s.at(2, T::PointerDown, s.on);
         s.at(3, T::PointerMove, s.off);
         s.at(4, T::PointerMove, s.on);
         s.at(5, T::PointerUp, s.on);
       },
       1},
      {"pressed elsewhere, released on it",
       [](Scene& s) {
         // The release is on the button but the press was not, so nothing is clicked.
         s.at(2, T::PointerDown, s.off);
         s.at(3, T::PointerMove, s.on);
         s.at(4, T::PointerUp, s.on);
       },
       0},
      {"not interactable",
       [](Scene& s) {
         s.level7->interactable = false;
         s.at(2, T::PointerDown, s.on);
         s.at(4, T::PointerUp, s.on);
       },
       0},
      {"a real touch tap",
       [](Scene& s) {
         // Touch events are written out in full, since at() fills in a type and a position alone.
         s.e.inputScript().add(2, {T::TouchDown, s.on, 0});
         s.e.inputScript().add(4, {T::TouchUp, s.on, 0});
       },
       1},
  };
  for (const Gesture& g : cases) {
    Scene s;
    g.setUp(s);
    // Eight frames go past the latest event in the table, at frame 5.
    s.e.runFrames(8);
    EXPECT_EQ(static_cast<int>(s.rec->calls.size()), g.clicks) << g.name;
  }
}

TEST_F(ButtonScene, SwitchedOffOrMadeNonInteractableMidPressDoesNotClick) {
  for (int variant = 0; variant < 2; ++variant) {
    Scene s;
    s.at(2, T::PointerDown, s.on);
    s.at(5, T::PointerUp, s.on);
    // Stops with the press held. The button is then unusable for frame 4 alone and usable again
    // before the release at frame 5, so the missing click shows that the press was dropped and not
    // just refused at release.
    s.e.runFrames(3);
    if (variant == 0) s.level7->gameObject()->setActive(false);
    if (variant == 1) s.level7->interactable = false;
    s.e.runFrames(1);
    if (variant == 0) s.level7->gameObject()->setActive(true);
    if (variant == 1) s.level7->interactable = true;
    s.e.runFrames(4);
    EXPECT_TRUE(s.rec->calls.empty()) << "variant " << variant;
  }
}

TEST_F(ButtonScene, PressOnAWidgetNeverReachesTheGameButElsewhereItDoes) {
  // Frames 2..4 press the button; frames 7..9 press empty screen.
  at(2, T::PointerDown, on);
  at(3, T::PointerMove, on + Vec2(5, 0));
  at(4, T::PointerUp, on);
  at(7, T::PointerDown, off);
  at(9, T::PointerUp, off);
  e.runFrames(10);
  // The recorder adds one entry per frame, so frame f is found at index f - 1.
  ASSERT_EQ(rec->sawPressed.size(), 10u);
  // Frame 4, the one with the release, is included: the end of a press on a widget stays hidden
  // from the game as well.
  for (int f = 1; f <= 4; ++f) {
    EXPECT_FALSE(rec->sawPressed[f - 1]) << "frame " << f;
    EXPECT_FALSE(rec->sawHeld[f - 1]) << "frame " << f;
    EXPECT_EQ(rec->sawTouches[f - 1], 0) << "the mouse's touch is hidden too, frame " << f;
  }
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"Level 7"}));
  // Index 6 is frame 7, the press on empty screen; index 7 below is the frame after it, with the
  // pointer still down.
  EXPECT_TRUE(rec->sawPressed[6]);
  EXPECT_TRUE(rec->sawHeld[7]);
  // Away from widgets a held mouse also counts as one touch.
  EXPECT_EQ(rec->sawTouches[7], 1);
}

TEST_F(ButtonScene, NonInteractableAndUnboundWidgetsStillShieldTheGame) {
  level7->interactable = false;
  at(2, T::PointerDown, on);
  at(3, T::PointerUp, on);
  e.runFrames(4);
  EXPECT_TRUE(rec->calls.empty());
  // The button refuses the click, yet the press at frame 2 is kept from the game.
  EXPECT_FALSE(rec->sawPressed[1]);
}

TEST_F(ButtonScene, FadedOutWidgetsTakeNoPress) {
  // The button's own alpha is untouched, so it must take the canvas's fading into account to let
  // the press through.
  cv->getComponent<ui::UiRect>()->alpha = 0.0f;  // the whole canvas faded out
  at(2, T::PointerDown, on);
  at(3, T::PointerUp, on);
  e.runFrames(4);
  EXPECT_TRUE(rec->calls.empty());
  EXPECT_TRUE(rec->sawPressed[1]) << "an invisible button must not swallow the press";
}

TEST_F(ButtonScene, TopmostTakesTheClickAndChildrenPassItToTheirButton) {
  // Same place: a later sibling draws over level7; a canvas sorted higher
  // (though created first) over both.
  ui::Button* over = button(e, cv, "Over", Vec2(0.5f), Vec2(0));
  over->onClick.add(rec, "Level", 2);
  GameObject* top = canvas(e, "Top", 10);
  // Lies 300 units to the right of centre, so it does not cover the first click although its
  // canvas is on top.
  ui::Button* far = button(e, top, "Far", Vec2(0.5f), Vec2(300, 0), Vec2(100, 100));
  far->onClick.add(rec, "Level", 3);
  // An icon image inside "over" gets the hit and hands it to its button.
  GameObject* icon = rect(e, over->gameObject(), "Icon", Vec2(0.5f), Vec2(0), Vec2(40, 40));
  icon->addComponent<ui::Image>();
  // Runs a frame so that the new widgets are laid out before centreOf(far) is read.
  e.runFrames(1);
  at(2, T::PointerDown, on);
  at(3, T::PointerUp, on);
  at(5, T::PointerDown, centreOf(far));
  at(6, T::PointerUp, centreOf(far));
  e.runFrames(6);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"Level 2", "Level 3"}));

  // The higher canvas wins over an earlier one at the same spot.
  Scene s;
  // Created before the lower canvas, so creation order and sort order disagree and the test shows
  // which one decides.
  GameObject* high = canvas(s.e, "High", 5);
  GameObject* low = canvas(s.e, "Low", 0);
  button(s.e, low, "LowB", Vec2(0.5f), Vec2(0))->onClick.add(s.rec, "Level", 10);
  button(s.e, high, "HighB", Vec2(0.5f), Vec2(0))->onClick.add(s.rec, "Level", 11);
  s.at(2, T::PointerDown, s.on);
  s.at(3, T::PointerUp, s.on);
  s.e.runFrames(4);
  EXPECT_EQ(s.rec->calls, (std::vector<std::string>{"Level 11"}));
}

TEST_F(ButtonScene, TabMovesFocusThroughUsableButtonsAndEnterClicksTheFocusedOne) {
  ui::Button* menu = button(e, cv, "Menu", Vec2(0, 1), Vec2(120, -60));
  menu->onClick.add(rec, "botonMenuDown");
  ui::Button* locked = button(e, cv, "Locked", Vec2(1, 1), Vec2(-120, -60));
  locked->interactable = false;
  locked->onClick.add(rec, "Level", 99);
  // Scripts a key going down at frame f and up at f + 1. The calls below are two frames apart, so
  // one key is up before the next goes down.
  auto key = [&](std::uint64_t f, Key k) {
    InputEvent d{T::KeyDown, Vec2(0)};
    d.key = k;
    InputEvent u = d;
    u.type = T::KeyUp;
    e.inputScript().add(f, d);
    e.inputScript().add(f + 1, u);
  };
  key(2, Key::Enter);  // nothing focused yet: nothing happens
  key(4, Key::Tab);    // level7 (first in draw order)
  key(6, Key::Tab);    // menu; locked is skipped
  key(8, Key::Enter);
  key(10, Key::Tab);  // wraps to level7
  key(12, Key::Enter);
  // The last Enter goes up at frame 13.
  e.runFrames(13);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"botonMenuDown", "Level 7"}));
  EXPECT_EQ(ui::systemOf(e)->focus(), level7);
  EXPECT_TRUE(level7->focused());
  EXPECT_FALSE(menu->focused());
}

TEST_F(ButtonScene, InstallIsIdempotentAndOneClickStaysOneClick) {
  // The scene has already installed the system, so both calls return the existing one. A second
  // system would handle the same press again and double the click.
  EXPECT_EQ(&ui::install(e), &ui::install(e));
  at(2, T::PointerDown, on);
  at(3, T::PointerUp, on);
  e.runFrames(4);
  EXPECT_EQ(rec->calls.size(), 1u);
}

TEST_F(ButtonScene, TintShowsStateWithoutTouchingTheColourTheGameSet) {
  auto* img = level7->gameObject()->getComponent<ui::Image>();
  img->color = Vec4(85 / 255.0f, 163 / 255.0f, 112 / 255.0f, 1);
  // Returns the colour of the first solid quad under the button's centre, or -1 in all components
  // when none is there, which no drawn colour equals.
  auto colourDrawn = [&]() {
    for (const ui::UiQuad& q : ui::buildDrawList(e))
      if (q.rect.contains(on) && q.kind == ui::UiQuad::Kind::Solid) return q.color;
    return Vec4(-1);
  };
  EXPECT_EQ(colourDrawn(), img->color * level7->colors.normal);
  level7->interactable = false;
  // No frame has run since the flag changed, so the tint is worked out when the draw list is
  // built.
  EXPECT_EQ(colourDrawn(), img->color * level7->colors.disabled);
  // The tint is multiplied in for drawing only; the image keeps the colour it was given.
  EXPECT_EQ(img->color, Vec4(85 / 255.0f, 163 / 255.0f, 112 / 255.0f, 1));
  level7->interactable = true;
  at(2, T::PointerDown, on);
  // Stops at the press, with the button still held.
  e.runFrames(2);
  EXPECT_EQ(colourDrawn(), img->color * level7->colors.pressed);
}

}  // namespace
