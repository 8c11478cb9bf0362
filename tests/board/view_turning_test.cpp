// Turning the view: swipes and flicks on the rotation area, the turn
// buttons, and the hint that goes at the first turn by any of them.
#include <cmath>

#include "board/help_rotate.h"
#include "board/rotate_camera3.h"
#include "board_fixture.h"

namespace fontanal::test {
namespace {

using U = shared::UIManagerScript;

class ViewTest : public BoardTest {
 protected:
  void loadWithHint() {
    load();
    auto* h = hint->addComponent<HelpRotate>();
    h->Rotation = hintLook;
  }
  float swipeYaw() const { return rig.esferaCamera->transform()->localEulerAngles().y; }
  float buttonYaw() const { return rig.pivoteBotones->transform()->localEulerAngles().y; }
  // A touch beside the board, on the rotation area.
  static constexpr Vec2 kArea{100, 40};
};

float angleGap(float a, float b) { return std::fabs(deltaAngle(a, b)); }

TEST_F(ViewTest, AFlickTurnsTheViewAQuarterAndDismissesTheHint) {
  for (int dir : {1, -1}) {
    SCOPED_TRACE(dir);
    shared::SwipeHandler2::girado = false;
    e.prefs().setInt("helpRotation", 0);
    loadWithHint();
    const std::uint64_t up = drag(kArea, kArea + Vec2(400.0f * static_cast<float>(dir), 0), 6, 1);
    runTo(up);
    EXPECT_TRUE(rig.swipe->areaCorrecta);
    runTo(now() + 120);
    EXPECT_LT(angleGap(swipeYaw(), dir > 0 ? 90.0f : 270.0f), 0.5f);
    EXPECT_FLOAT_EQ(rig.swipe->rotationFinal.y, 90.0f * static_cast<float>(dir));
    EXPECT_FALSE(hintLook->activeSelf());
    EXPECT_EQ(e.prefs().getInt("helpRotation", 0), 1);
  }
}

TEST_F(ViewTest, ASlowSwipeTurnsFreelyThenEasesBackToTheQuarter) {
  loadWithHint();
  const std::uint64_t up = drag(kArea, kArea + Vec2(150, 0), 60, 1);
  runTo(up - 1);
  const float turned = swipeYaw();
  EXPECT_GT(angleGap(turned, 0), 3.0f) << "the view follows the finger";
  runTo(up + 120);
  EXPECT_LT(angleGap(swipeYaw(), 0), 0.5f);
  EXPECT_FLOAT_EQ(rig.swipe->rotationFinal.y, 0.0f);
  EXPECT_FALSE(hintLook->activeSelf()) << "turning by hand also teaches the turn";
}

TEST_F(ViewTest, SwipesAreIgnoredWhileAPieceIsMoved) {
  load();
  MoveBloque::MoviendoBloque = true;
  const std::uint64_t up = drag(kArea, kArea + Vec2(400, 0), 6, 1);
  runTo(up + 60);
  EXPECT_LT(angleGap(swipeYaw(), 0), 1e-3f);
  EXPECT_FALSE(shared::SwipeHandler2::girado);
}

// The turn buttons: quarter turns by the shorter way; the hint goes too.
TEST_F(ViewTest, TurnButtonsTurnTheViewAQuarterByTheShorterWay) {
  struct Case {
    const char* presses;  // 'r' right, 'l' left, each once the last turn is done; 'L' left at once
    float end;
  };
  for (const Case& c : {Case{"r", 90}, Case{"l", 270}, Case{"rr", 180}, Case{"rL", 0}}) {
    SCOPED_TRACE(c.presses);
    shared::SwipeHandler2::girado = false;
    U::giroDerecha = U::giroIzda = false;
    loadWithHint();
    for (const char* k = c.presses; *k; ++k) {
      if (*k == 'L') {
        U::giroIzda = true;  // pressed while the right turn is still under way
      } else {
        (*k == 'r' ? U::giroDerecha : U::giroIzda) = true;
        // Half way, the view stands on the near side of the quarter.
        for (int i = 0; i < 4; ++i) e.frame();
        if (!k[1]) {
          const float from = c.end - (*k == 'r' ? 90.0f : -90.0f);
          EXPECT_LT(angleGap(buttonYaw(), from) + angleGap(buttonYaw(), c.end), 90.5f) << "shorter way";
        }
      }
      if (k[1] != 'L') runTo(now() + 90);
    }
    EXPECT_LT(angleGap(buttonYaw(), c.end), 3.0f);
    EXPECT_FALSE(U::giroDerecha);
    EXPECT_FALSE(U::giroIzda);
    EXPECT_FALSE(hintLook->activeSelf());
  }
}

TEST(SwipeHandler3Test, OnlySwipesAroundTheCentreMayFlick) {
  SwipeHandler3 s;
  s.widthCenter = 640;
  s.heightCenter = 360;
  struct Case {
    Vec3 from, to;
    bool allowed;
  };
  const Case cases[] = {
      {{1000, 0, 100}, {1100, 0, 50}, false},   // lower right, toward its corner
      {{1000, 0, 100}, {900, 0, 200}, false},   // lower right, toward the centre
      {{1000, 0, 100}, {1100, 0, 200}, true},   // lower right, around
      {{1000, 0, 600}, {1100, 0, 700}, false},  // upper right, outward
      {{100, 0, 100}, {200, 0, 200}, false},    // lower left, toward the centre
      {{100, 0, 600}, {200, 0, 700}, true},     // upper left: never refused
      {{1000, 0, 100}, {1200, 0, 100}, true},   // exactly horizontal
  };
  for (const Case& c : cases) EXPECT_EQ(s.giroPermitido(c.from, c.to), c.allowed) << c.from.x << "," << c.from.z;
}

}  // namespace
}  // namespace fontanal::test
