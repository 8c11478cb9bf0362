// The designer's screen on phones and tablets, upright and wide, and its
// palette of pictures.
#include <algorithm>
#include <set>

#include "content/designer/palette_pictures.h"
#include "designer_fixture.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace fontanal::testing {
namespace {

using engine::ui::Rect;

// Allows half a pixel of slack on every side, so fractional layout results do not fail: a left
// edge at -0.4 passes, one at -0.6 does not.
bool inside(const Rect& r, float w, float h) {
  return r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= w + 0.5f && r.y + r.h <= h + 0.5f;
}
// All four comparisons are strict, so rects that merely share an edge do not overlap: with a
// spanning x 0 to 10 and b starting at x 10, b.x < a.xMax() is false.
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.y + b.h && b.y < a.y + a.h;
}
// The object must carry a UiRect, since the result is used unchecked.
Rect rectOf(GameObject* g) { return g->getComponent<ui::UiRect>()->screenRect(); }

class DesignerLayoutTest : public DesignerTest {
 protected:
  // The screen rect the board (plinth to a stacked piece's top) covers.
  Rect boardOnScreen() {
    const int cells = d()->board;
    // The last cell stays put and the board grows away from it: 5 cells put the first one 4 steps
    // before kLastCell, 7 cells put it 6 steps before. The same range serves x and z.
    const float first = geometry::kLastCell - geometry::kCell * static_cast<float>(cells - 1);
    const float lo = first - 13, hi = geometry::kLastCell + 13;
    // Starts inside out, so the first projected corner replaces all four limits.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // The three low bits of i pick a corner of the box: i = 5 gives x = hi, y = -5, z = hi. All
    // eight are projected because which corner is outermost depends on the camera.
    for (int i = 0; i < 8; ++i) {
      const Vec2 p = screenOf(Vec3(i & 1 ? hi : lo, i & 2 ? 12.0f : -5.0f, i & 4 ? hi : lo));
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
  }

  // Bars, tabs and the shown panel fit the screen, their buttons neither
  // leave their bar nor cover one another, and the board shows clear of all.
  void checkScreen(float w, float h) {
    // Brings the rects up to date first; a resize or a change of board may have moved them. A
    // failed ASSERT below leaves this helper but not the test that called it.
    ui::layout(e());
    // Gathers the buttons of all three bars, so a button is also compared with those of earlier
    // bars. Each is added after its own comparison and never meets itself.
    std::vector<Rect> buttons;
    for (const char* bar : {"BarraArriba", "BarraAbajo", "Pestanas"}) {
      GameObject* g = e().find(bar);
      ASSERT_NE(g, nullptr) << bar;
      const Rect br = rectOf(g);
      EXPECT_TRUE(inside(br, w, h)) << bar;
      for (ui::Button* b : g->getComponentsInChildren<ui::Button>()) {
        const Rect r = rectOf(b->gameObject());
        EXPECT_TRUE(inside(r, w, h)) << b->gameObject()->name() << " is cut";
        EXPECT_TRUE(r.x >= br.x - 0.5f && r.xMax() <= br.xMax() + 0.5f && r.y >= br.y - 0.5f &&
                    r.y + r.h <= br.y + br.h + 0.5f)
            << b->gameObject()->name() << " leaves " << bar;
        for (const Rect& o : buttons) EXPECT_FALSE(overlap(r, o)) << b->gameObject()->name() << " covers another";
        buttons.push_back(r);
      }
    }
    GameObject* panel = nullptr;
    for (const auto& p : d()->paneles)
      if (p->activeSelf()) panel = p.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(inside(rectOf(panel), w, h));
    for (ui::Button* b : panel->getComponentsInChildren<ui::Button>()) {
      const Rect r = rectOf(b->gameObject());
      EXPECT_TRUE(inside(r, w, h)) << b->gameObject()->name();
      for (const Rect& o : buttons) EXPECT_FALSE(overlap(r, o)) << b->gameObject()->name();
    }
    const Rect board = boardOnScreen();
    EXPECT_TRUE(inside(board, w, h)) << "board " << board.x << "," << board.y << " " << board.w << "x" << board.h;
    for (const char* cover : {"BarraArriba", "BarraAbajo", "Pestanas", "Pista"})
      EXPECT_FALSE(overlap(board, rectOf(e().find(cover)))) << "the board is under " << cover;
    EXPECT_FALSE(overlap(board, rectOf(panel))) << "the palette covers the board";
    // At 1280x720 the board's bounding rect must exceed 110592 square pixels.
    EXPECT_GT(board.w * board.h, w * h * 0.12f) << "the board is big enough to work on";
  }
};

TEST_F(DesignerLayoutTest, PhonesAndTabletsUprightAndWide) {
  struct Size {
    int w, h;
  };
  for (Size s :
       {Size{1280, 720}, Size{720, 1280}, Size{1024, 768}, Size{768, 1024}, Size{1080, 2340}, Size{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    // Rebuilds the game by hand so no size inherits state from the one before. The screen size is
    // set before the scene opens, so the designer starts at that size instead of being resized.
    TearDown();
    SetUp();
    e().setScreenSize(s.w, s.h);
    openDesigner(57);
    frames(1);
    for (const char* size : {"board5x5", "board7x7"}) {
      SCOPED_TRACE(size);
      // The first pass measures the board as the designer opened it. The order matters, as nothing
      // here switches back from 7x7.
      if (std::string(size) == "board7x7") d()->board7x7();
      checkScreen(static_cast<float>(s.w), static_cast<float>(s.h));
    }
  }
}

TEST_F(DesignerLayoutTest, TurningTheScreenLaysItOutAgain) {
  openDesigner(57);
  checkScreen(1280, 720);
  e().setScreenSize(720, 1280);
  frames(1);
  checkScreen(720, 1280);
  // Going back to the first size catches anything the upright layout left behind.
  e().setScreenSize(1280, 720);
  frames(1);
  checkScreen(1280, 720);
}

// Every panel: each button shows a picture of its own piece and a label that
// fits its button at a readable size. Pictures are made once per process.
TEST_F(DesignerLayoutTest, EveryButtonShowsItsPieceWithAShortLabel) {
  openDesigner(57);
  // Spans all panels, while inPanel below restarts with each one.
  std::set<std::uint64_t> distinct;  // pictures by a hash of their pixels
  int buttons = 0;
  for (std::size_t i = 0; i < d()->paneles.size(); ++i) {
    std::set<std::uint64_t> inPanel;
    int inPanelButtons = 0;
    d()->showPanel(static_cast<int>(i));
    frames(1);
    ui::layout(e());
    for (ui::Button* b : d()->paneles[i]->getComponentsInChildren<ui::Button>()) {
      const std::string name = b->gameObject()->name();
      SCOPED_TRACE(name);
      // Each palette button needs a child "Imagen" with an Image and a child "Etiqueta" with a
      // UiRect and a Text at or below it; the lookups of the children are not checked.
      auto* img = b->gameObject()->transform()->find("Imagen")->gameObject()->getComponent<ui::Image>();
      ASSERT_TRUE(img->texture) << "a picture";
      const auto& px = img->texture->pixels;
      int opaque = 0;
      // Pixels are four bytes with alpha last, hence the start at 3. A 64x64 picture would need
      // more than 512 opaque pixels and fewer than 4096.
      for (std::size_t k = 3; k < px.size(); k += 4) opaque += px[k] > 200;
      EXPECT_GT(opaque, static_cast<int>(px.size() / 4 / 8)) << "the piece fills a good part of its picture";
      EXPECT_LT(opaque, static_cast<int>(px.size() / 4)) << "on a clear background";
      // Byte order affects the result, and the unsigned multiplication wraps by definition.
      // Identical pixels always give the same hash.
      std::uint64_t hash = 1469598103934665603ull;
      for (std::uint8_t v : px) hash = (hash ^ v) * 1099511628211ull;
      distinct.insert(hash);
      inPanel.insert(hash);
      ++inPanelButtons;
      auto* label = b->gameObject()->transform()->find("Etiqueta")->gameObject();
      auto* t = label->getComponentInChildren<ui::Text>();
      ASSERT_NE(t, nullptr);
      EXPECT_LE(t->text.size(), 18u) << t->text;
      EXPECT_GE(t->fontSize, 9.0f) << t->text;
      const float wide = ui::Font::builtin(true)->measure(t->text, t->fontSize);
      EXPECT_LE(wide, label->getComponent<ui::UiRect>()->localRect().w) << t->text << " overflows";
      ++buttons;
    }
    // The side-limited pieces differ in their open sides, which their pictures show.
    const std::string handler = UIManagerScriptDesign::kPanels[i];
    // The set drops repeats, so 12 buttons with one picture used twice would give 11 against 12.
    if (handler == "CubetasB2" || handler == "CubetasB3") {
      EXPECT_EQ(static_cast<int>(inPanel.size()), inPanelButtons) << handler << ": two buttons look the same";
    }
  }
  EXPECT_GT(buttons, 200) << "every panel was looked at";
  // Some pieces differ only in what their water does (target kinds T2..T6).
  EXPECT_GT(distinct.size(), static_cast<std::size_t>(buttons) * 2 / 3) << "pieces look different";
  // Opening the designer again renders nothing new.
  const int made = content::PalettePictures::rendered();
  TearDown();
  SetUp();
  openDesigner(57);
  for (std::size_t i = 0; i < d()->paneles.size(); ++i) {
    d()->showPanel(static_cast<int>(i));
    frames(1);
  }
  EXPECT_EQ(content::PalettePictures::rendered(), made);
}

}  // namespace
}  // namespace fontanal::testing
