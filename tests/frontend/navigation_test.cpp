// The menus end to end, through the real scenes and real taps, and the
// desktop keys over them.
#include "menu_fixture.h"

#include "board/rotate_camera3.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "designer/ui_manager_script_design.h"
#include "frontend/ui_manager_opt_script.h"
#include "frontend/ui_manager_sel_script.h"
#include "play/save_load_manager.h"

namespace menutest {
namespace {

class NavigationTest : public MenuTest {};

TEST_F(NavigationTest, CoverPartsLevelsPlayAndBackToTheCover) {
  open("Portada");
  EXPECT_EQ(text("p12"), "nS");

  tap("Play");
  ASSERT_EQ(e.sceneName(), "SelLevel0");
  tap("Parte2");
  ASSERT_EQ(e.sceneName(), "SelLevel1");
  EXPECT_EQ(shared::UIManagerSelScript0::parte, 2);
  EXPECT_EQ(text("Titulo"), "HARD");

  // Part 2 starts at level 51; its first button opens it in the 5x5 play scene.
  tap("Nivel1");
  ASSERT_EQ(e.sceneName(), "Levely5");
  EXPECT_EQ(shared::ControladorJuego::nivelActual, 51);
  EXPECT_EQ(e.prefs().getInt("panelP2", -1), 1);

  // The play scene's menu button loads level selection (the heads-up display
  // is not part of these scenes yet, so the load is asked for directly).
  ASSERT_TRUE(e.loadScene("SelLevel1"));
  frames(2);
  ASSERT_EQ(e.sceneName(), "SelLevel1");
  EXPECT_EQ(text("Titulo"), "HARD");

  tap("Atras");
  ASSERT_EQ(e.sceneName(), "SelLevel0");
  EXPECT_EQ(shared::UIManagerSelScript0::parte, 2);  // kept until another part is chosen
  tap("Atras");
  ASSERT_EQ(e.sceneName(), "Portada");
  EXPECT_EQ(text("p12"), "S");
  EXPECT_EQ(e.prefs().getInt("fromSelLev", -1), 0);

  tap("Settings");
  ASSERT_EQ(e.sceneName(), "Settings");
  tap("Atras");
  ASSERT_EQ(e.sceneName(), "Portada");
  EXPECT_EQ(text("p12"), "S");
  EXPECT_EQ(e.prefs().getInt("fromSelLev", -1), 0);
}

TEST_F(NavigationTest, ExitPanelBlocksTheMainButtonsUntilCancelledAndOkQuits) {
  open("Portada");
  EXPECT_EQ(e.find("PanelExit"), nullptr);
  tap("Exit");
  ASSERT_NE(e.find("PanelExit"), nullptr);
  for (const char* b : {"Play", "Settings", "Exit"})
    EXPECT_FALSE(face(b)->getComponent<ui::Button>()->interactable) << b;

  // The buttons under the panel: nothing happens, whatever is pressed.
  for (const char* b : {"Play", "Settings"}) {
    tapAt(centre(face(b)));
    EXPECT_EQ(e.sceneName(), "Portada");
  }
  tap("Cancel");
  EXPECT_EQ(e.find("PanelExit"), nullptr);
  for (const char* b : {"Play", "Settings", "Exit"})
    EXPECT_TRUE(face(b)->getComponent<ui::Button>()->interactable) << b;

  tap("Exit");
  EXPECT_FALSE(e.quitRequested());
  tap("OK");
  EXPECT_TRUE(e.quitRequested());
}

TEST_F(NavigationTest, DeveloperResetForgetsEveryKeyAndShowsAFirstStart) {
  e.storage().developer = true;
  e.prefs().setInt("levelMaxP7", 333);
  e.prefs().setInt("fromSelLev", 1);
  open("Portada");
  EXPECT_EQ(text("p12"), "S");
  tap("SimularPrimeraVez");
  EXPECT_FALSE(e.prefs().hasKey("levelMaxP7"));
  EXPECT_FALSE(e.prefs().hasKey("Conf_music"));
  EXPECT_EQ(text("p12"), "nS");
}

struct UrlRecorder : Platform {
  bool pollEvents(Engine&, Input&) override { return true; }
  void openUrl(const std::string& url) override { urls.push_back(url); }
  std::vector<std::string> urls;
};

TEST_F(NavigationTest, RateOpensTheStorePageOnceAndMarksItDone) {
  UrlRecorder platform;
  e.setPlatform(&platform);
  open("Settings");
  tap("Rate");
  e.setPlatform(nullptr);
  ASSERT_EQ(platform.urls.size(), 1u);
  EXPECT_EQ(platform.urls[0], UIManagerOptScript::storeUrl());
  EXPECT_FALSE(platform.urls[0].empty());
  EXPECT_EQ(e.prefs().getInt("RateDone", 0), 1);
  EXPECT_EQ(e.sceneName(), "Settings");
}

TEST_F(NavigationTest, EscGoesBackEverywhereAndAsksToLeaveOnTheCover) {
  shared::UIManagerSelScript0::parte = 1;
  open("SelLevel1");
  key(Key::Escape);
  ASSERT_EQ(e.sceneName(), "SelLevel0");
  frames(1);
  key(Key::Escape);
  ASSERT_EQ(e.sceneName(), "Portada");
  frames(1);
  key(Key::Escape);
  EXPECT_NE(e.find("PanelExit"), nullptr);
  key(Key::Escape);
  EXPECT_EQ(e.find("PanelExit"), nullptr);
  EXPECT_FALSE(e.quitRequested());
  open("Settings");
  key(Key::Escape);
  EXPECT_EQ(e.sceneName(), "Portada");
}

// Enter answers the exit question, opened again after a cancel: OK, the game quits.
TEST_F(NavigationTest, EnterAnswersTheExitQuestion) {
  open("Portada");
  key(Key::Escape);
  ASSERT_NE(e.find("PanelExit"), nullptr);
  key(Key::Escape);
  ASSERT_EQ(e.find("PanelExit"), nullptr);
  key(Key::Escape);
  ASSERT_NE(e.find("PanelExit"), nullptr);
  key(Key::Enter);
  EXPECT_TRUE(e.quitRequested());
}

// Once the question is cancelled, Enter plays as before it was asked.
TEST_F(NavigationTest, EnterAfterACancelledExitQuestionPlays) {
  open("Portada");
  key(Key::Escape);
  key(Key::Escape);
  ASSERT_EQ(e.find("PanelExit"), nullptr);
  key(Key::Enter);
  EXPECT_EQ(e.sceneName(), "SelLevel0");
}

// In a play scene the arrow keys press the turn buttons and Esc presses the
// menu button: nothing while that is locked, level selection otherwise.
TEST_F(NavigationTest, PlaySceneKeysTurnTheViewAndEscDoesWhatTheMenuButtonDoes) {
  shared::UIManagerSelScript0::parte = 1;
  open("SelLevel1");
  tap("Nivel1");
  ASSERT_EQ(e.sceneName(), "Levely5");
  frames(1);
  auto* turn = e.findObjectOfType<RotateCamera3>();
  ASSERT_NE(turn, nullptr);
  const float home = turn->wantedRotationAngle;
  key(Key::Right);
  EXPECT_FLOAT_EQ(turn->wantedRotationAngle, home + 90);
  for (int i = 0; i < 1200 && shared::UIManagerScript::giroDerecha; ++i) frames(1);
  EXPECT_NEAR(turn->currentRotationAngle, home + 90, 3.0f);
  for (int k = 0; k < 2; ++k) {
    key(Key::Left);
    for (int i = 0; i < 1200 && shared::UIManagerScript::giroIzda; ++i) frames(1);
  }
  EXPECT_FLOAT_EQ(turn->wantedRotationAngle, home - 90);
  EXPECT_NEAR(turn->currentRotationAngle, home - 90, 3.0f);

  auto* slm = e.findObjectOfType<SaveLoadManager>();
  ASSERT_NE(slm, nullptr);
  slm->doDesactivarBotones();  // as while a box asks
  key(Key::Escape);
  EXPECT_EQ(e.sceneName(), "Levely5");
  slm->doActivarBotones();
  key(Key::Escape);
  EXPECT_EQ(e.sceneName(), "SelLevel1");
}

TEST_F(NavigationTest, EnterPlaysFromTheCoverAndTabMovesTheFocus) {
  open("Portada");
  key(Key::Enter);
  ASSERT_EQ(e.sceneName(), "SelLevel0");
  frames(1);
  // Tab reaches the first part button after the back button.
  key(Key::Tab);
  key(Key::Tab);
  key(Key::Enter);
  ASSERT_EQ(e.sceneName(), "SelLevel1");
  EXPECT_EQ(shared::UIManagerSelScript0::parte, 1);
}

TEST_F(NavigationTest, LayoutFollowsTheScreenWhenItTurns) {
  open("Portada");
  EXPECT_NE(e.find("Adorno"), nullptr);  // room for the pieces in the sky of an upright phone
  e.setScreenSize(1280, 720);
  frames(1);
  EXPECT_EQ(e.find("Adorno"), nullptr);
  // Part selection goes from two columns to four; every button stays on screen.
  open("SelLevel0");
  const Vec2 a = centre(face("Parte1")), b = centre(face("Parte4"));
  EXPECT_FLOAT_EQ(a.y, b.y);
  e.setScreenSize(720, 1280);
  frames(1);
  EXPECT_LT(centre(face("Parte4")).y, centre(face("Parte1")).y);
  for (int p = 1; p <= 11; ++p) {
    const Vec2 c = centre(face("Parte" + std::to_string(p)));
    EXPECT_TRUE(c.x > 0 && c.x < 720 && c.y > 0 && c.y < 1280) << p;
  }
}

TEST_F(NavigationTest, DesignerScenesLoadAndLeadBack) {
  shared::UIManagerSelScript0::parte = 1;
  for (const char* scene : {"Levelz5", "Levely5z"}) {
    open(scene);
    // The designer's own menu button leads back to level selection.
    auto* design = e.findObjectOfType<fontanal::UIManagerScriptDesign>();
    ASSERT_NE(design, nullptr) << scene;
    design->botonMenuDown();
    frames(1);
    EXPECT_EQ(e.sceneName(), "SelLevel1") << scene;
  }
}

}  // namespace
}  // namespace menutest
