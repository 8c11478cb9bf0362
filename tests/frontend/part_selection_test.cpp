// Part selection: the hidden design switch and the developer buttons,
// pressed as a player would press them.
#include "menu_fixture.h"

#include <vector>

#include "core/shared/ui_manager_sel_script0.h"
#include "frontend/ui_manager_sel_script0.h"

namespace menutest {
namespace {

class PartSelectionTest : public MenuTest {
 protected:
  UIManagerSelScript0* manager() { return e.findObjectOfType<UIManagerSelScript0>(); }
  void press(const std::vector<int>& designButtons) {
    for (int b : designButtons) tap("Design" + std::to_string(b));
  }
};

struct SwitchCase {
  std::vector<int> presses;
  int state;
  int design;
};

TEST_F(PartSelectionTest, DesignSwitchFollowsItsStateTable) {
  const std::vector<SwitchCase> cases{
      {{1, 1, 1}, 1, 0},                       // the third Design1 starts the count again
      {{2, 3, 4}, 0, 0},                       // out of order: nothing
      {{1, 2, 3, 4}, 1, 0},                    // state 1 ignores 2, 3 and 4
      {{1, 1, 3, 4}, 2, 0},                    // state 2 waits for Design2
      {{1, 1, 2, 2, 4}, 3, 0},                 // state 3 waits for Design3
      {{1, 1, 2, 1}, 1, 0},                    // Design1 restarts from any state
      {{1, 1, 2, 3}, 4, 0},                    // open, not yet switched
      {{1, 1, 2, 3, 4}, 4, 1},                 // on
      {{1, 1, 2, 3, 4, 4}, 4, 0},              // off again
      {{1, 1, 2, 3, 4, 4, 4}, 4, 1},           // and on
      {{1, 1, 2, 3, 4, 2, 3, 4}, 4, 0},        // state 4 keeps through 2 and 3
      {{1, 1, 2, 3, 4, 1}, 1, 1},              // leaving state 4 keeps the mode
      {{1, 1, 2, 3, 4, 1, 1, 2, 3, 4}, 4, 0},  // the shown design panel leaves the switches free
  };
  for (const SwitchCase& c : cases) {
    open("SelLevel0");
    press(c.presses);
    std::string seq;
    for (int p : c.presses) seq += std::to_string(p);
    ASSERT_NE(manager(), nullptr);
    EXPECT_EQ(manager()->accesoDesign, c.state) << seq;
    EXPECT_EQ(shared::UIManagerSelScript0::var_design, c.design) << seq;
    EXPECT_EQ(e.find("PanelDesign") != nullptr, c.design == 1) << seq;
    EXPECT_EQ(e.sceneName(), "SelLevel0") << seq;
  }
  EXPECT_EQ(clicksPlayed(), 0);  // the switch makes no sound
}

TEST_F(PartSelectionTest, EnteringTheScreenSwitchesDesignModeOffAndPartButtonsIgnoreIt) {
  shared::UIManagerSelScript0::var_design = 1;
  open("SelLevel0");
  EXPECT_EQ(shared::UIManagerSelScript0::var_design, 0);
  EXPECT_EQ(e.find("PanelDesign"), nullptr);
  press({1, 1, 2, 3, 4});
  tap("Parte8");
  EXPECT_EQ(e.sceneName(), "SelLevel1");
  EXPECT_EQ(shared::UIManagerSelScript0::parte, 8);
  EXPECT_EQ(shared::UIManagerSelScript0::var_design, 1);  // lasts inside the game
  EXPECT_EQ(text("Titulo"), "MANIAC");
}

TEST_F(PartSelectionTest, DeveloperButtonsRewriteTheirExactKeys) {
  Preferences& p = e.prefs();
  p.setInt("levelMaxP7", 333);
  p.setInt("Sol1", 1);
  p.setInt("Sol499", 1);
  p.setInt("Sol500", 1);
  p.setInt("RateDone", 1);
  p.setInt("helpRotation", 1);
  for (int l : {10, 290, 410, 490}) p.setInt("RateMostrado" + std::to_string(l), 1);
  open("SelLevel0");
  press({1, 1, 2, 3, 4});
  const int clicks = clicksPlayed();

  tap("Restart");
  for (int part = 1; part <= 11; ++part)
    EXPECT_EQ(p.getInt("levelMaxP" + std::to_string(part), -1), 50 * (part - 1)) << part;

  tap("Solu0");
  EXPECT_EQ(p.getInt("NumSoluciones", -1), 0);
  EXPECT_EQ(p.getInt("Sol1", -1), 0);
  EXPECT_EQ(p.getInt("Sol499", -1), 0);
  EXPECT_EQ(p.getInt("Sol500", -1), 1);  // 500 and above are not touched
  EXPECT_EQ(p.getInt("RateDone", -1), 0);

  p.setInt("RateDone", 1);
  tap("Prompts");
  EXPECT_EQ(p.getInt("NumSoluciones", -1), 4);
  EXPECT_EQ(p.getInt("helpRotation", -1), 0);
  EXPECT_EQ(p.getInt("RateDone", -1), 0);
  EXPECT_EQ(p.getInt("RateMostrado10", -1), 0);
  EXPECT_EQ(p.getInt("RateMostrado290", -1), 0);
  EXPECT_EQ(p.getInt("RateMostrado410", -1), 1);
  EXPECT_EQ(p.getInt("RateMostrado490", -1), 1);
  EXPECT_EQ(clicksPlayed(), clicks);  // developer buttons are silent
}

}  // namespace
}  // namespace menutest
