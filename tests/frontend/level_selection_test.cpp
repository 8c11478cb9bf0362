// Level selection: access, marks, stored panels, paging and the scene each
// kind of opening leads to.
#include "menu_fixture.h"

#include "content/menus/next_level_glow.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/ui/canvas.h"
#include "frontend/swipe_handler1.h"
#include "frontend/ui_manager_sel_script.h"

namespace menutest {
namespace {

// Drives the real "SelLevel1" screen with scripted taps, drags and keys, then reads back what it
// shows, stores and loads. The inputs are static values and preferences: the part number in parte,
// progress in "levelMaxP<part>" and the last panel in "panelP<part>". A test writes them first and
// then calls openPart, which loads the screen and runs its first frame. Tiles are numbered 1 to 50
// in every part, while progress and nivelActual count levels across parts, so tile n of part p is
// level 50 * (p - 1) + n.
class LevelSelectionTest : public MenuTest {
 protected:
  void openPart(int part) {
    shared::UIManagerSelScript0::parte = part;
    open("SelLevel1");
  }
  // A mark of level button n (1..50), shown or not; marks of panels out of view count too.
  bool shown(int n, const char* mark) {
    // A missing mark fails the test here as well as returning false, so a check that a mark is
    // hidden cannot pass because the mark was renamed.
    GameObject* tile = obj("Nivel" + std::to_string(n));
    Transform* t = tile ? tile->transform()->findDeep(mark) : nullptr;
    EXPECT_NE(t, nullptr) << mark << " of " << n;
    return t && t->gameObject()->activeSelf();
  }
  // The strip's x in canvas units, not pixels: about 0 on panel 1 and one panel spacing lower for
  // each panel further on.
  float stripX() { return e.findObjectOfType<SwipeHandler1>()->posicionTira().x; }
  bool onScreen(const std::string& level) {
    // Only the centre counts, so a tile partly cut off by the screen's edge can still be on
    // screen.
    const Vec2 c = centre(face(level));
    return c.x > 0 && c.x < static_cast<float>(e.screenWidth()) && c.y > 0 &&
           c.y < static_cast<float>(e.screenHeight());
  }
};

TEST_F(LevelSelectionTest, Progress57InPart2TicksOneToSevenOpensEightLocksTheRest) {
  // Progress is stored as a level number across parts. Part 2 begins at level 51, so 57 means
  // tiles 1 to 7 are done and tile 8 is next.
  e.prefs().setInt("levelMaxP2", 57);
  openPart(2);
  for (int n = 1; n <= 50; ++n) {
    const bool open = n <= 8;
    EXPECT_EQ(shown(n, "CheckOk"), n <= 7) << n;
    EXPECT_EQ(shown(n, "Candado"), !open) << n;
    EXPECT_EQ(shown(n, "Cuadro"), open) << n;
  }
  // The glow counts by tile within the part: 8, not 58.
  EXPECT_EQ(e.findObjectOfType<content::menus::NextLevelGlow>()->nextLevel(), 8);
  EXPECT_EQ(text("Progreso"), "");  // the progress figure shows in part 1 only
  EXPECT_NE(e.find("Flecha"), nullptr);
}

struct PartRow {
  int part;
  const char* title;
  const char* scene;
  bool arrow;
};

TEST_F(LevelSelectionTest, EveryPartShowsItsTitleAndOpensInItsPlayScene) {
  // Several parts share a play scene, so the scene name alone does not prove the right part
  // opened; the nivelActual check at the end of the loop does.
  const PartRow rows[] = {
      {1, "EASY", "Levely5", true},
      {2, "HARD", "Levely5", true},
      {3, "MASTER", "Levely5", true},
      {4, "GENIUS", "Levely5", true},
      {5, "NUEVOS", "Levely5", true},
      {6, "MIX", "Levely5_6x6", false},
      {7, "MIXnew", "Levely5_6x6", false},
      {8, "MANIAC", "Levely5_7x7", false},
      {9, "BASIC", "Levely5_basic", false},
      {10, "POOLS", "Levely5_basic", false},
      {11, "POOLS 6x6", "Levely5_6x6", false},
  };
  for (const PartRow& r : rows) {
    openPart(r.part);
    EXPECT_EQ(text("Titulo"), r.title);
    EXPECT_EQ(e.find("Flecha") != nullptr, r.arrow) << r.part;
    // Only the first level is open with the default progress.
    EXPECT_FALSE(shown(1, "Candado")) << r.part;
    EXPECT_TRUE(shown(2, "Candado")) << r.part;
    auto* mgr = e.findObjectOfType<UIManagerSelScript>();
    // Open completes the part and Restart empties it: for part 3 they store 150 and then 100. The
    // default of -1 keeps a missing key apart from part 1's stored 0.
    mgr->botonOpenDown();
    EXPECT_EQ(e.prefs().getInt("levelMaxP" + std::to_string(r.part), -1), 50 * r.part);
    mgr->botonRestartDown();
    EXPECT_EQ(e.prefs().getInt("levelMaxP" + std::to_string(r.part), -1), 50 * (r.part - 1));
    // After the restart only tile 1 is open again, so this tap can load the play scene.
    tap("Nivel1");
    EXPECT_EQ(e.sceneName(), r.scene) << r.part;
    EXPECT_EQ(shared::ControladorJuego::nivelActual, 50 * (r.part - 1) + 1);
  }
}

// Part 1's progress figure shows under its caption, and neither shows in
// other parts; the paging hint is words, no control, and a press on it does
// nothing.
TEST_F(LevelSelectionTest, TheProgressFigureHasItsCaptionAndThePagingHintIsNoControl) {
  e.prefs().setInt("levelMaxP1", 12);
  openPart(1);
  EXPECT_EQ(text("Progreso"), "12");
  GameObject* caption = obj("ProgresoEtiqueta");
  ASSERT_NE(caption, nullptr);
  // The rectangles are read directly below, without centre(), which would have run the layout
  // itself.
  ui::layout(e);
  const ui::Rect number = obj("Progreso")->getComponent<ui::UiRect>()->screenRect();
  const ui::Rect over = caption->getComponent<ui::UiRect>()->screenRect();
  // y grows upwards, so the caption's lower edge must reach the number's upper edge, give or take
  // a pixel. The next two checks make them overlap sideways.
  EXPECT_GE(over.y, number.yMax() - 1) << "the caption sits over the number";
  EXPECT_LT(over.x, number.xMax());
  EXPECT_GT(over.xMax(), number.x);

  GameObject* hint = obj("Flecha");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getComponentInChildren<ui::Button>(true), nullptr);
  const int before = UIManagerSelScript::ventana;
  tapAt(centre(hint));
  EXPECT_EQ(UIManagerSelScript::ventana, before);
  EXPECT_EQ(e.sceneName(), "SelLevel1");

  openPart(2);
  // The number's object stays active with empty text, as text() needs an active object, while the
  // caption is switched off altogether.
  EXPECT_EQ(text("Progreso"), "");
  EXPECT_EQ(e.find("ProgresoEtiqueta"), nullptr);
}

TEST_F(LevelSelectionTest, LockedButtonDoesNothingAndPlaysNothing) {
  openPart(1);
  EXPECT_EQ(text("Progreso"), "0");
  // Drops sounds recorded so far, so the counts below cover only the two taps: none for the locked
  // tile, one for the open one.
  audio().clearEvents();
  tap("Nivel2");
  EXPECT_EQ(e.sceneName(), "SelLevel1");
  EXPECT_EQ(clicksPlayed(), 0);
  EXPECT_FALSE(e.prefs().hasKey("panelP1"));
  EXPECT_EQ(shared::ControladorJuego::nivelActual, 0);
  tap("Nivel1");
  EXPECT_EQ(e.sceneName(), "Levely5");
  EXPECT_EQ(shared::ControladorJuego::nivelActual, 1);
  EXPECT_EQ(clicksPlayed(), 1);
}

TEST_F(LevelSelectionTest, DesignModeOpensAnyLevelButKeepsTheRealMarks) {
  // The screen is opened directly because passing through part selection would switch design mode
  // off.
  shared::UIManagerSelScript0::var_design = 1;
  openPart(9);
  EXPECT_EQ(e.find("Flecha"), nullptr);  // hidden from part 6 on
  EXPECT_TRUE(shown(5, "Candado"));
  tap("Nivel5");
  EXPECT_EQ(e.sceneName(), "Levely5_basic");
  // Part 9 begins at level 401, so tile 5 is level 405.
  EXPECT_EQ(shared::ControladorJuego::nivelActual, 405);
}

// Panels hold ten tiles each, so the panel is (level - 1) / 10 + 1 in whole numbers: 10 gives 1,
// 11 gives 2.
struct PanelCase {
  int level;
  int panel;
};

TEST_F(LevelSelectionTest, PanelOfThePressedLevelIsStoredAndReopened) {
  shared::UIManagerSelScript0::var_design = 1;  // every level opens
  for (const PanelCase& c : {PanelCase{10, 1}, PanelCase{11, 2}, PanelCase{50, 5}, PanelCase{31, 4}}) {
    e.prefs().setInt("panelP3", c.panel);  // so the button is in view
    openPart(3);
    const std::string name = "Nivel" + std::to_string(c.level);
    ASSERT_TRUE(onScreen(name)) << c.level;
    // Zero is no panel's number, so the value read after the tap must have been written by the tap
    // and not left from the setup above.
    e.prefs().setInt("panelP3", 0);
    tap(name);
    ASSERT_EQ(e.sceneName(), "Levely5") << c.level;
    EXPECT_EQ(e.prefs().getInt("panelP3", -1), c.panel) << c.level;
    openPart(3);
    EXPECT_EQ(UIManagerSelScript::ventana, c.panel) << c.level;
    EXPECT_TRUE(onScreen(name)) << c.level;
  }
}

TEST_F(LevelSelectionTest, MissingPanelKeyOpensPanelOneAndBackStoresThePanelInView) {
  openPart(4);
  EXPECT_EQ(UIManagerSelScript::ventana, 1);
  EXPECT_TRUE(onScreen("Nivel1"));
  key(Key::Right);
  key(Key::Right);
  EXPECT_EQ(UIManagerSelScript::ventana, 3);
  // ventana changes with the key press, but the strip needs further frames to slide there before
  // positions can be checked.
  frames(60);
  EXPECT_TRUE(onScreen("Nivel21"));
  EXPECT_FALSE(onScreen("Nivel1"));
  tap("Atras");
  EXPECT_EQ(e.sceneName(), "SelLevel0");
  EXPECT_EQ(e.prefs().getInt("panelP4", -1), 3);
}

TEST_F(LevelSelectionTest, FlicksPageOneAtATimeAndClampAtTheEnds) {
  openPart(1);
  const float spacing = e.findObjectOfType<SwipeHandler1>()->distPaneles;
  // With a spacing of zero, the check for -4 * spacing below would pass on a strip that never
  // moved.
  ASSERT_GT(spacing, 0.0f);
  const Vec2 right(600, 640), left(120, 640);
  // Rightwards on panel 1, beginning and ending on the open level 1: stays
  // on panel 1, settles back and opens nothing.
  const Vec2 one = centre(face("Nivel1"));
  drag(one - Vec2(120, 0), one + Vec2(120, 0), 6);
  EXPECT_EQ(e.sceneName(), "SelLevel1");
  frames(60);
  EXPECT_EQ(UIManagerSelScript::ventana, 1);
  EXPECT_NEAR(stripX(), 0.0f, 1.0f);
  // The fifth flick finds no panel 6 and stays on 5. No frames are left between flicks, so each
  // one must page while the strip may still be sliding.
  for (int expected : {2, 3, 4, 5, 5}) {
    drag(right, left, 6);
    EXPECT_EQ(UIManagerSelScript::ventana, expected);
  }
  frames(90);
  EXPECT_NEAR(stripX(), -4 * spacing, 1.0f);
  EXPECT_EQ(e.sceneName(), "SelLevel1");
  EXPECT_EQ(clicksPlayed(), 0);

  // A finger does the same: rightwards back to panel 4.
  auto touch = [&](std::uint64_t f, InputEvent::Type t, const Vec2& p) {
    InputEvent ev;
    ev.type = t;
    ev.finger = 0;
    ev.position = p;
    // Frames count from now, so the whole gesture must be queued before any frame runs. The press
    // falls on frame 1, the moves on 2 to 7 and the release on 8, the last frame run below.
    e.inputScript().add(e.time().frameCount + f, ev);
  };
  touch(1, InputEvent::Type::TouchDown, left);
  for (int i = 1; i <= 6; ++i)
    touch(1 + static_cast<std::uint64_t>(i), InputEvent::Type::TouchMove, left + (right - left) * (i / 6.0f));
  touch(8, InputEvent::Type::TouchUp, right);
  frames(8);
  EXPECT_EQ(UIManagerSelScript::ventana, 4);
}

TEST_F(LevelSelectionTest, FastNearlyVerticalSwipePagesByTheSignOfItsSideways) {
  openPart(1);
  // Sideways this moves only 4 px in 6 frames, slower than the 480 px in 90 frames that fails to
  // page in the next test, so the upward travel must count towards the speed.
  drag(Vec2(300, 200), Vec2(296, 1000), 6);  // a little to the left: the next panel
  EXPECT_EQ(UIManagerSelScript::ventana, 2);
  drag(Vec2(300, 1000), Vec2(300, 200), 6);  // straight up counts as rightwards
  EXPECT_EQ(UIManagerSelScript::ventana, 1);
}

TEST_F(LevelSelectionTest, SlowSwipeSettlesBackAndAPausedDragStaysWhereItWasLeft) {
  // Panel 2 has a neighbour on both sides, so staying on it cannot be the clamp at an end.
  e.prefs().setInt("panelP1", 2);
  openPart(1);
  const float home = stripX();
  drag(Vec2(600, 640), Vec2(120, 640), 90);  // 1.5 s: too slow for a flick
  frames(90);
  EXPECT_EQ(UIManagerSelScript::ventana, 2);
  EXPECT_NEAR(stripX(), home, 1.0f);

  // The pointer rests for three frames before release. The same distance at the same pace as a
  // flick then neither pages nor settles back.
  drag(Vec2(600, 640), Vec2(120, 640), 6, /*pauseBeforeRelease=*/true);
  const float left = stripX();
  EXPECT_LT(left, home);  // the strip followed the finger
  frames(30);
  EXPECT_EQ(UIManagerSelScript::ventana, 2);
  EXPECT_FLOAT_EQ(stripX(), left);
}

// The strip stays under the finger: a drag of 480 px moves it 480 px on
// screen, whatever the canvas's scale on that screen.
TEST_F(LevelSelectionTest, TheStripFollowsTheFingerOneToOneOnScreen) {
  struct Size {
    int w, h;
  };
  // Upright, wide and nearly square screens, to try the canvas's scale on different shapes. The
  // size is set before the screen opens.
  for (const Size s : {Size{720, 1280}, Size{1920, 1080}, Size{800, 1000}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    e.setScreenSize(s.w, s.h);
    e.prefs().setInt("panelP1", 2);
    openPart(1);
    const float scale = e.find("Canvas")->getComponent<ui::Canvas>()->scaleFactor();
    const float home = stripX();
    const float y = static_cast<float>(s.h) * 0.5f;
    drag(Vec2(600, y), Vec2(120, y), 6, /*pauseBeforeRelease=*/true);
    // stripX() is in canvas units, so it is multiplied by the scale to compare with pixels. The
    // pause before release keeps the strip where the drag left it.
    EXPECT_NEAR((home - stripX()) * scale, 480.0f, 1.0f);
    // And back to the right, past where it began.
    drag(Vec2(120, y), Vec2(700, y), 8, /*pauseBeforeRelease=*/true);
    // From 480 px left of home, a drag of 580 px to the right ends 100 px right of it.
    EXPECT_NEAR((stripX() - home) * scale, 100.0f, 1.0f);
  }
}

TEST_F(LevelSelectionTest, TestPanelOpensAtTheSeventhTestPressAfterThreeOfTheOther) {
  openPart(1);
  for (int i = 0; i < 3; ++i) tap("Test1");
  for (int i = 0; i < 6; ++i) tap("Test");
  // Six presses are not enough; the panel appears only with the next one.
  EXPECT_EQ(e.find("Test1Panel"), nullptr);
  tap("Test");
  EXPECT_NE(e.find("Test1Panel"), nullptr);
  EXPECT_EQ(e.prefs().getInt("test", -1), 1);

  tap("Open");  // the whole part completed
  EXPECT_EQ(e.prefs().getInt("levelMaxP1", -1), 50);
  EXPECT_EQ(e.sceneName(), "SelLevel1");
  tap("Restart");
  EXPECT_EQ(e.prefs().getInt("levelMaxP1", -1), 0);
  // Re-entering the screen clears the stored flag and hides the panel.
  openPart(11);
  // The flag is written back as 0 rather than removed, since a missing key would read as -1.
  EXPECT_EQ(e.prefs().getInt("test", -1), 0);
  EXPECT_EQ(e.find("Test1Panel"), nullptr);
}

TEST_F(LevelSelectionTest, DesignerButtonsChooseTheSceneUntilTheScreenIsEnteredAgain) {
  openPart(1);
  EXPECT_EQ(e.find("Design2"), nullptr);  // design mode is off
  for (int i = 0; i < 3; ++i) tap("Test1");
  for (int i = 0; i < 7; ++i) tap("Test");
  tap("Design");
  tap("Nivel1");
  EXPECT_EQ(e.sceneName(), "Levelz5");

  // Two different statics share this name: the one set here turns design mode on, while the one
  // checked below holds the designer scene choice, which entering the screen clears.
  shared::UIManagerSelScript0::var_design = 1;
  openPart(1);
  EXPECT_EQ(UIManagerSelScript::var_design, 0);
  tap("Design2");
  tap("Nivel1");
  EXPECT_EQ(e.sceneName(), "Levely5z");

  openPart(8);
  // Unlike the Design buttons, this leaves the scene as it is and only sets var_solucion, which
  // lasts until the screen is entered again.
  tap("Solucion");
  EXPECT_EQ(UIManagerSelScript::var_solucion, 1);
  tap("Nivel1");
  EXPECT_EQ(e.sceneName(), "Levely5_7x7");
  EXPECT_EQ(shared::ControladorJuego::nivelActual, 351);
  openPart(8);
  EXPECT_EQ(UIManagerSelScript::var_solucion, 0);
}

}  // namespace
}  // namespace menutest
