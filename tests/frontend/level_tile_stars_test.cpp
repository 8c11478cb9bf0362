// Level selection's additions: each completed level's best stars on its
// tile, and a locked tile that says which level opens it.
#include "menu_fixture.h"

#include "core/shared/ui_manager_sel_script0.h"
#include "frontend/ui_manager_sel_script.h"

namespace menutest {
namespace {

// Opens level selection with prepared progress and star records, then reads the stars on the tiles
// and the note a locked tile brings up. Star records are keyed by level number across parts, so
// "Estrellas51" belongs to tile 1 of part 2.
class TileStarsTest : public MenuTest {
 protected:
  std::string starsOf(int n) {
    GameObject* tile = obj("Nivel" + std::to_string(n));
    Transform* t = tile ? tile->transform()->findDeep("Estrellas") : nullptr;
    if (!t) return "<none>";
    auto* label = t->gameObject()->getComponentInChildren<ui::Text>(true);
    if (!label) return "<none>";
    return label->gameObject()->activeInHierarchy() ? label->text : "";
  }
};

TEST_F(TileStarsTest, CompletedTilesShowTheirBestStarsOthersNone) {
  e.prefs().setInt("levelMaxP2", 54);
  e.prefs().setInt("Estrellas51", 3);
  e.prefs().setInt("Estrellas52", 1);
  e.prefs().setInt("Estrellas54", 2);
  e.prefs().setInt("Estrellas1", 3);  // another part's level
  shared::UIManagerSelScript0::parte = 2;
  open("SelLevel1");
  EXPECT_EQ(starsOf(1), "\u2605\u2605\u2605");
  EXPECT_EQ(starsOf(2), "\u2605\u2606\u2606");
  EXPECT_EQ(starsOf(3), "") << "completed without par: no stars";
  EXPECT_EQ(starsOf(4), "\u2605\u2605\u2606");
  EXPECT_EQ(starsOf(5), "");
  EXPECT_EQ(starsOf(50), "");
}

TEST_F(TileStarsTest, LockedTileSaysWhichLevelOpensItForAWhile) {
  e.prefs().setInt("levelMaxP1", 3);
  shared::UIManagerSelScript0::parte = 1;
  open("SelLevel1");
  // Taken from the manager's field because the note starts inactive, and obj() finds only active
  // objects.
  GameObject* note = e.findObjectOfType<UIManagerSelScript>()->avisoBloqueado.get();
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->activeSelf());
  tap("Nivel7");
  EXPECT_EQ(e.sceneName(), "SelLevel1");
  EXPECT_TRUE(note->activeSelf());
  EXPECT_EQ(text("AvisoBloqueado"), "Complete level 6 to open level 7");
  frames(60);
  tap("Nivel9");  // a second press keeps the note its full time
  EXPECT_EQ(text("AvisoBloqueado"), "Complete level 8 to open level 9");
  // This ends over 160 frames after the first press but only about 100 after the second, and the
  // note is gone 60 frames later. Had the second press not restarted the time, it would already be
  // hidden here.
  frames(100);
  EXPECT_TRUE(note->activeSelf());
  frames(60);
  EXPECT_FALSE(note->activeSelf());
  tap("Nivel4");  // open: plays
  EXPECT_EQ(e.sceneName(), "Levely5");
}

}  // namespace
}  // namespace menutest
