// Canvas scaling, rect layout, text layout and the draw list, for the screen
// shapes the game runs on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui_scene.h"

using namespace fontanal::engine;
using namespace uitest;

namespace {

// Allows a thousandth of a pixel for rounding at the screen edges. An empty rect counts as not
// inside, so a widget that collapsed to nothing fails.
bool inside(const ui::Rect& r, int w, int h) {
  return r.x >= -1e-3f && r.y >= -1e-3f && r.xMax() <= w + 1e-3f && r.yMax() <= h + 1e-3f && !r.empty();
}

TEST(UiLayout, PhonePortraitAndDesktopLandscapeGiveSensibleRects) {
  // The scale blends the width fit w / 1280 and the height fit h / 720. Match 0 takes the width, 1
  // the height, and 0.5 their geometric mean. For 1080x1920 the fits are 0.84375 and 2.6667, their
  // product is 2.25 and the root is 1.5.
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {1280, 720, 0.5f, 1.0f},     // desktop at the reference size
      {720, 1280, 0.5f, 1.0f},     // phone upright: geometric mean of the two fits
      {1080, 1920, 0.5f, 1.5f},    // a denser phone
      {2560, 1440, 0.5f, 2.0f},    // a large monitor
      {720, 1280, 0.0f, 0.5625f},  // fit width only
      {720, 1280, 1.0f, 1280.0f / 720.0f},
  };
  for (const Case& c : cases) {
    Engine e;
    // Set before the layout, which reads the screen size to find the canvas scale.
    e.setScreenSize(c.w, c.h);
    GameObject* cv = canvas(e);
    cv->getComponent<ui::Canvas>()->matchWidthOrHeight = c.match;
    GameObject* header = rect(e, cv, "header", Vec2(0), Vec2(0), Vec2(0));
    auto* hr = header->getComponent<ui::UiRect>();
    // Anchored along the whole top edge. A sizeDelta of 0 in x keeps the full anchor width, and
    // the pivot at the top makes the 100 units of height hang down from the edge.
    hr->anchorMin = Vec2(0, 1);
    hr->anchorMax = Vec2(1, 1);
    hr->pivot = Vec2(0.5f, 1);
    hr->sizeDelta = Vec2(0, 100);
    ui::Button* play = button(e, cv, "PlayButton", Vec2(0.5f, 0), Vec2(0, 90), Vec2(300, 100));
    ui::Button* corner = button(e, cv, "SoundButton", Vec2(1, 1), Vec2(-60, -60), Vec2(80, 80));
    ui::layout(e);
    const float s = c.scale;
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
    EXPECT_NEAR(cv->getComponent<ui::Canvas>()->scaleFactor(), s, 1e-4f);
    const ui::Rect h = hr->screenRect();
    EXPECT_NEAR(h.x, 0, 1e-3f);
    // The width follows the screen and not the scale, while the height three checks on is scaled.
    EXPECT_NEAR(h.w, c.w, 1e-3f);
    EXPECT_NEAR(h.yMax(), c.h, 1e-3f);
    EXPECT_NEAR(h.h, 100 * s, 1e-3f);
    const ui::Rect p = play->gameObject()->getComponent<ui::UiRect>()->screenRect();
    EXPECT_NEAR(p.center().x, c.w / 2.0f, 1e-3f);
    EXPECT_NEAR(p.center().y, 90 * s, 1e-3f);
    EXPECT_NEAR(p.w, 300 * s, 1e-3f);
    const ui::Rect k = corner->gameObject()->getComponent<ui::UiRect>()->screenRect();
    // Offsets are in canvas units, so the distance from the corner grows with the scale: at 1.5
    // the centre sits 90 pixels in.
    EXPECT_NEAR(k.center().x, c.w - 60 * s, 1e-3f);
    EXPECT_NEAR(k.center().y, c.h - 60 * s, 1e-3f);
    for (const ui::Rect& r : {h, p, k}) EXPECT_TRUE(inside(r, c.w, c.h));
  }
}

TEST(UiLayout, StretchInsetsLocalScaleAboutThePivotAndClipping) {
  Engine e;
  GameObject* cv = canvas(e);
  GameObject* panel = rect(e, cv, "panelExit", Vec2(0), Vec2(0), Vec2(0));
  auto* pr = panel->getComponent<ui::UiRect>();
  pr->stretch(Vec2(0), Vec2(1), Vec2(100, 50), Vec2(200, 70));  // left 100, bottom 50, right 200, top 70
  pr->clipChildren = true;
  panel->addComponent<ui::Image>();
  GameObject* inner = rect(e, panel, "inner", Vec2(0), Vec2(50, 50), Vec2(100, 100));
  inner->addComponent<ui::Image>();
  // Centred 200 units beyond the panel's top right corner, and too small to reach back into it.
  GameObject* outside = rect(e, panel, "outside", Vec2(1), Vec2(200, 200), Vec2(50, 50));
  outside->addComponent<ui::Image>();
  ui::layout(e);
  const ui::Rect r = pr->screenRect();
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 50);
  EXPECT_EQ(r.xMax(), 1280 - 200);
  EXPECT_EQ(r.yMax(), 720 - 70);
  const ui::Rect in = inner->getComponent<ui::UiRect>()->screenRect();
  // The panel's lower left corner (100, 50) plus the offset (50, 50).
  EXPECT_EQ(in.center(), Vec2(150, 100));

  // Scale the panel to half about its centre: children shrink toward it.
  panel->transform()->setLocalScale(Vec3(0.5f, 0.5f, 1));
  ui::layout(e);
  const ui::Rect half = pr->screenRect();
  EXPECT_EQ(half.center(), r.center());
  EXPECT_EQ(half.w, r.w / 2);
  const ui::Rect in2 = inner->getComponent<ui::UiRect>()->screenRect();
  EXPECT_EQ(in2.w, 50);
  // The panel's centre is (590, 350) and the child's was (150, 100), so halving the distance puts
  // it at (370, 225).
  EXPECT_EQ(in2.center(), r.center() + (in.center() - r.center()) * 0.5f);

  // The child beyond the clipping panel draws nothing and takes no press.
  auto quads = ui::buildDrawList(e);
  // The panel and the inner image. The canvas has no graphic, and the outside image is cut away.
  EXPECT_EQ(quads.size(), 2u);
  ui::UiSystem& ui = ui::install(e);
  ui.layout();
  // At half scale this point is (935, 600), which is on the screen. It is the panel's clipping
  // that refuses the press here, not the screen edge.
  EXPECT_EQ(ui.hitTest(outside->getComponent<ui::UiRect>()->screenRect().center()), nullptr);
  // The panel lies under the same point, but the child is drawn over it and is hit first.
  EXPECT_EQ(ui.hitTest(in2.center()), inner->getComponent<ui::Image>());
}

TEST(UiLayout, DrawListIsBackToFrontAndSkipsWhatIsNotShown) {
  Engine e;
  GameObject* cv = canvas(e);
  GameObject* a = rect(e, cv, "a", Vec2(0.5f), Vec2(0), Vec2(300, 300));
  a->addComponent<ui::Image>()->color = Vec4(1, 0, 0, 1);
  GameObject* a1 = rect(e, a, "a1", Vec2(0.5f), Vec2(0), Vec2(100, 100));
  a1->addComponent<ui::Image>()->color = Vec4(0, 1, 0, 1);
  GameObject* b = rect(e, cv, "b", Vec2(0.5f), Vec2(50, 0), Vec2(300, 300));
  b->addComponent<ui::Image>()->color = Vec4(0, 0, 1, 1);
  GameObject* hidden = rect(e, cv, "hidden", Vec2(0.5f), Vec2(0), Vec2(10, 10));
  hidden->addComponent<ui::Image>();
  hidden->setActive(false);
  GameObject* clear = rect(e, cv, "clear", Vec2(0.5f), Vec2(0), Vec2(10, 10));
  // Active but with zero alpha, so it must be left out for a different reason than the inactive
  // object above.
  clear->addComponent<ui::Image>()->color = Vec4(1, 1, 1, 0);
  auto quads = ui::buildDrawList(e);
  ASSERT_EQ(quads.size(), 3u);
  // The order is a parent, its children, then the next sibling: a, a1, b. So b covers a1 although
  // a1 is deeper in the tree.
  EXPECT_EQ(quads[0].color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(quads[1].color, Vec4(0, 1, 0, 1));
  EXPECT_EQ(quads[2].color, Vec4(0, 0, 1, 1));
  for (auto& q : quads) {
    EXPECT_EQ(q.kind, ui::UiQuad::Kind::Solid);
    // With no clipping ancestor, a quad's clip spans the whole screen.
    EXPECT_EQ(q.clip.w, 1280);
  }
  auto tex = std::make_shared<Texture>("icon", 4, 4);
  a1->getComponent<ui::Image>()->texture = tex;
  quads = ui::buildDrawList(e);
  // Giving the image a texture changes the kind of quad, not its place in the order.
  EXPECT_EQ(quads[1].kind, ui::UiQuad::Kind::Texture);
  EXPECT_EQ(quads[1].texture, tex.get());
}

// The UI system keeps its last layout while nothing it was made from
// changed. After each kind of change the kept layout must be what a system
// laying out from scratch finds: every node's place, clip and alpha, and what
// a press at each node's centre hits.
TEST(UiLayout, AKeptLayoutFollowsEveryKindOfChange) {
  Engine e;
  // Installed before the scene is built and used throughout, so whatever it remembers from one
  // layout is still there for the next.
  ui::UiSystem& kept = ui::install(e);
  GameObject* cv = canvas(e);
  GameObject* over = canvas(e, "Over", 1);
  GameObject* panel = rect(e, cv, "panel", Vec2(0.5f), Vec2(0), Vec2(600, 400));
  panel->addComponent<ui::Image>();
  GameObject* a = rect(e, panel, "a", Vec2(0), Vec2(100, 100), Vec2(120, 80));
  a->addComponent<ui::Image>();
  GameObject* b = rect(e, panel, "b", Vec2(1), Vec2(-100, -100), Vec2(120, 80));
  GameObject* plain = e.createObject("plain", b->transform());  // fills b: no rect of its own
  GameObject* hidden = rect(e, a, "hidden", Vec2(0.5f), Vec2(0), Vec2(40, 40));
  // Starts inactive so that a later change can bring in a node the kept layout has not held
  // before.
  hidden->addComponent<ui::Image>();
  hidden->setActive(false);
  ui::Button* top = button(e, over, "top", Vec2(1, 0), Vec2(-150, 60));
  GameObject* track = rect(e, cv, "track", Vec2(0.5f, 0), Vec2(0, 40), Vec2(400, 30));
  auto* slider = track->addComponent<ui::Slider>();
  GameObject* fill = rect(e, track, "fill", Vec2(0), Vec2(0), Vec2(0));
  fill->getComponent<ui::UiRect>()->stretch();
  slider->fillRect = fill->getComponent<ui::UiRect>();
  // Sets the starting value without calling listeners; the fill then has to follow the slider at
  // layout.
  slider->setValueWithoutNotify(0.25f);
  auto rectOf = [](GameObject* g) { return g->getComponent<ui::UiRect>(); };

  // The changes are applied one after another to the same scene and add up. Their order matters:
  // "subtree turns on again" needs the step before it, and "a graphic added" relies on the rect
  // added just before.
  struct Change {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"nothing", [] {}},
      {"position", [&] { rectOf(a)->anchoredPosition = Vec2(130, 90); }},
      {"size", [&] { rectOf(a)->sizeDelta = Vec2(200, 60); }},
      {"anchors", [&] { rectOf(b)->anchorMin = Vec2(0.5f, 1); }},
      {"pivot", [&] { rectOf(panel)->pivot = Vec2(0, 0); }},
      {"alpha above", [&] { rectOf(panel)->alpha = 0.5f; }},
      {"alpha to none", [&] { rectOf(b)->alpha = 0; }},
      {"clipping", [&] { rectOf(panel)->clipChildren = true; }},
      {"scale above", [&] { panel->transform()->setLocalScale(Vec3(0.5f, 0.75f, 1)); }},
      {"inactive child turns on", [&] { hidden->setActive(true); }},
      {"subtree turns off", [&] { a->setActive(false); }},
      {"subtree turns on again", [&] { a->setActive(true); }},
      {"a rect added", [&] { plain->addComponent<ui::UiRect>()->place(Vec2(0), Vec2(10, 10), Vec2(20, 20)); }},
      {"a graphic added", [&] { plain->addComponent<ui::Image>(); }},
      {"graphic stops taking presses", [&] { a->getComponent<ui::Image>()->raycastTarget = false; }},
      {"moved to another parent", [&] { b->transform()->setParent(cv->transform(), false); }},
      {"new child", [&] { rect(e, panel, "c", Vec2(0.5f), Vec2(0), Vec2(50, 50))->addComponent<ui::Image>(); }},
      {"slider fill moved by hand", [&] { rectOf(fill)->anchorMax.x = 0.9f; }},
      {"slider value", [&] { slider->setValue(0.6f); }},
      {"slider range", [&] { slider->maxValue = 2; }},  // the fill follows at the next layout
      {"screen size", [&] { e.setScreenSize(720, 1280); }},
      {"canvas order", [&] { over->getComponent<ui::Canvas>()->sortOrder = -1; }},
      {"canvas scaling", [&] { cv->getComponent<ui::Canvas>()->matchWidthOrHeight = 1; }},
      {"canvas switched off", [&] { over->getComponent<ui::Canvas>()->setEnabled(false); }},
      {"canvas back", [&] { over->getComponent<ui::Canvas>()->setEnabled(true); }},
      {"destroyed",
       [&] {
         // The object stays until the frame ends, so a frame is run before the layouts are
         // compared.
         e.destroy(top->gameObject());
         e.frame();
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    ui::layout(e);
    // A copy, so that the comparison uses what the kept system found at this moment.
    const std::vector<ui::UiSystem::Node> got = kept.nodes();
    std::vector<ui::Graphic*> hits;
    // The hits are collected before the fresh system is created. Both systems work on the same
    // objects, and this way the fresh layout cannot influence the kept system's answers.
    for (const auto& n : got) hits.push_back(kept.hitTest(n.screen.center()));
    ui::UiSystem fresh(e);
    fresh.layout();
    const auto& want = fresh.nodes();
    // Stops here on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(want[i].object->name());
      EXPECT_EQ(got[i].object, want[i].object);
      EXPECT_EQ(got[i].screen.min(), want[i].screen.min());
      EXPECT_EQ(got[i].screen.size(), want[i].screen.size());
      EXPECT_EQ(got[i].clip.min(), want[i].clip.min());
      EXPECT_EQ(got[i].clip.size(), want[i].clip.size());
      EXPECT_EQ(got[i].alpha, want[i].alpha);
      // Comparing the hit objects also covers what the node fields do not show, such as a graphic
      // that no longer takes presses.
      EXPECT_EQ(hits[i], fresh.hitTest(want[i].screen.center()));
    }
  }
}

// An alignment and the side it should touch on each axis. The two numbers pick entries from the
// gap arrays in the test.
struct TextCase {
  ui::TextAlign align;
  int col, row;  // 0 left / upper, 1 centre, 2 right / lower
};

TEST(UiText, GlyphsSitWhereTheAlignmentSaysAndScaleWithTheCanvas) {
  // Stops the test when the font is missing, since the checks below need real glyphs.
  ASSERT_NE(ui::Font::builtin(false), nullptr) << "DejaVu Sans missing (fonts-dejavu-core)";
  ASSERT_NE(ui::Font::builtin(true), nullptr);
  const TextCase cases[] = {
      {ui::TextAlign::UpperLeft, 0, 0},  {ui::TextAlign::MiddleCenter, 1, 1}, {ui::TextAlign::LowerRight, 2, 2},
      {ui::TextAlign::MiddleLeft, 0, 1}, {ui::TextAlign::UpperRight, 2, 0},
  };
  for (const TextCase& c : cases) {
    Engine e;
    GameObject* cv = canvas(e);
    GameObject* go = rect(e, cv, "labelLevel1", Vec2(0.5f), Vec2(0), Vec2(600, 200));
    auto* t = go->addComponent<ui::Text>();
    // Eight characters, one of them a space, which leaves seven quads.
    t->text = "LEVEL 23";
    t->fontSize = 40;
    t->alignment = c.align;
    t->color = Vec4(1, 0.9f, 0.2f, 1);
    ui::layout(e);
    const ui::Rect box = go->getComponent<ui::UiRect>()->screenRect();
    const ui::TextLayout l = t->layout(box, 1.0f);
    SCOPED_TRACE(static_cast<int>(c.align));
    ASSERT_EQ(l.quads.size(), 7u) << "one quad per visible glyph, none for the space";
    ASSERT_NE(l.atlas, nullptr);
    const ui::Rect b = l.bounds;
    EXPECT_GT(b.h, 25);  // caps of a 40 px em are about 29 px tall
    EXPECT_LT(b.h, 35);
    const float slack = 6;  // side bearings and the space above caps
    // Gap between the glyphs and the side (or centre) the alignment names.
    const float gapX[3] = {b.x - box.x, b.center().x - box.center().x, box.xMax() - b.xMax()};
    // Screen y grows upwards, so the gap for the upper row is measured at yMax and the one for the
    // lower row at y.
    const float gapY[3] = {box.yMax() - b.yMax(), b.center().y - box.center().y, b.y - box.y};
    EXPECT_NEAR(gapX[c.col], 0, c.col == 1 ? 2 : slack);
    // Vertical limits are wider because a line is placed by its full height, and capitals fill
    // only part of it.
    EXPECT_NEAR(gapY[c.row], 0, c.row == 1 ? 6 : 12);
    EXPECT_TRUE(box.contains(b.min()) && box.contains(b.max()));
    // The draw list carries the same glyphs in the label's colour.
    int glyphs = 0;
    for (auto& q : ui::buildDrawList(e))
      if (q.kind == ui::UiQuad::Kind::Glyph) {
        ++glyphs;
        // The draw list must use the same atlas as the direct layout above, otherwise the glyphs'
        // texture coordinates would belong to another image.
        EXPECT_EQ(q.atlas, l.atlas);
        EXPECT_EQ(q.color, t->color);
      }
    EXPECT_EQ(glyphs, 7);
  }

  // Twice the screen, twice the text, from an atlas baked for that size.
  Engine small, big;
  big.setScreenSize(2560, 1440);
  float heights[2];
  int i = 0;
  // Both engines show the same label with the default font size, so the screen size is the one
  // difference.
  for (Engine* e : {&small, &big}) {
    GameObject* cv = canvas(*e);
    GameObject* go = rect(*e, cv, "t", Vec2(0.5f), Vec2(0), Vec2(600, 200));
    go->addComponent<ui::Text>()->text = "HELLO";
    ui::layout(*e);
    auto quads = ui::buildDrawList(*e);
    ASSERT_FALSE(quads.empty());
    // The first quad is the letter H in both cases, so like is compared with like.
    heights[i++] = quads[0].rect.h;
    // The default 24 is baked as it is at scale 1. At scale 2 the text needs 48, and bakedSizeFor
    // says which size serves that.
    EXPECT_EQ(quads[0].atlas->pixelSize(), e == &small ? 24 : ui::Font::bakedSizeFor(48));
  }
  // Two pixels of slack allow for glyph boxes being rounded to whole pixels at each size.
  EXPECT_NEAR(heights[1], 2 * heights[0], 2.0f);
}

TEST(UiText, WrapsBetweenWordsInsideTheRectAndReadsUtf8) {
  ui::Font* f = ui::Font::builtin();
  ASSERT_NE(f, nullptr);
  const ui::Rect box{100, 100, 220, 300};
  // The last argument turns wrapping off here and on in the next call; everything else is equal.
  const ui::TextLayout one = f->layout("¿Quieres valorar el juego ahora?", 24, box, ui::TextAlign::UpperLeft, false);
  const ui::TextLayout wrapped = f->layout("¿Quieres valorar el juego ahora?", 24, box, ui::TextAlign::UpperLeft, true);
  EXPECT_EQ(one.lines, 1);
  // Without wrapping the line runs past the rect and is not cut.
  EXPECT_GT(one.bounds.w, box.w);
  EXPECT_GE(wrapped.lines, 2);
  EXPECT_LE(wrapped.bounds.xMax(), box.xMax() + 1);
  // Spaces have no quad, so breaking a line at one neither adds nor removes any.
  EXPECT_EQ(wrapped.quads.size(), one.quads.size()) << "same glyphs, only moved";
  // The empty line between the two newlines counts: a, b, nothing, c.
  EXPECT_EQ(f->layout("a\nb\n\nc", 24, box, ui::TextAlign::UpperLeft).lines, 4);
  EXPECT_EQ(ui::decodeUtf8("añ€"), std::u32string(U"añ€"));
  // 0xC3 announces a two-byte character, but the text ends there. The decoder puts in the
  // replacement character and does not read on.
  EXPECT_EQ(ui::decodeUtf8("a\xC3"), std::u32string(U"a\uFFFD")) << "a cut sequence";
  EXPECT_NE(f->atlasFor(24).glyph(U'ñ'), nullptr);
}

TEST(UiText, ATextBakesOnlyItsGlyphsIntoThePlacesOfTheWholeSet) {
  const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // Two separate fonts from the same file: one gains its glyphs text by text, the other bakes them
  // together, and the results are compared at the end.
  auto lazy = ui::Font::fromFile(path), whole = ui::Font::fromFile(path);
  if (!lazy || !whole) GTEST_SKIP() << "no " << path;
  // Laying out the text is what bakes its glyphs; no call asks for the atlas first.
  const ui::TextLayout t = lazy->layout("Fontanal?", 124, {0, 0, 900, 200}, ui::TextAlign::MiddleCenter);
  ASSERT_NE(t.atlas, nullptr);
  EXPECT_EQ(t.quads.size(), 9u);
  EXPECT_NE(t.atlas->glyph(U'F'), nullptr);
  EXPECT_EQ(t.atlas->glyph(U'x'), nullptr) << "a glyph no text used is not drawn yet";
  // Copied by value, to have the old coordinates at hand after the atlas has grown.
  const ui::GlyphAtlas::Glyph f = *t.atlas->glyph(U'F');
  const std::uint64_t v = t.atlas->version();
  // A later text adds its glyphs: a new version, the earlier glyphs untouched.
  lazy->measure("xyz", 124);
  // The version is how a user of the atlas can tell that its pixels have changed.
  EXPECT_NE(t.atlas->version(), v);
  ASSERT_NE(t.atlas->glyph(U'x'), nullptr);
  // Quads laid out earlier hold these coordinates, so glyphs must keep their places when others
  // are added.
  EXPECT_EQ(t.atlas->glyph(U'F')->u0, f.u0);
  EXPECT_EQ(t.atlas->glyph(U'F')->v1, f.v1);
  // Once complete, the same image as a bake of the whole set at once.
  const ui::GlyphAtlas& a = lazy->atlasFor(124);
  const ui::GlyphAtlas& b = whole->atlasFor(124);
  EXPECT_EQ(&a, t.atlas);
  ASSERT_EQ(a.width(), b.width());
  // Equal pixels mean that a glyph's place depends on the full set and not on the order in which
  // texts asked for it.
  EXPECT_TRUE(std::ranges::equal(a.pixels(), b.pixels()));
  for (char32_t c : ui::GlyphAtlas::codePoints()) {
    const ui::GlyphAtlas::Glyph *ga = a.glyph(c), *gb = b.glyph(c);
    // The font may lack a code point. Then both atlases must lack it, and there is nothing further
    // to compare.
    ASSERT_EQ(ga == nullptr, gb == nullptr) << static_cast<int>(c);
    if (ga) {
      EXPECT_TRUE(ga->u0 == gb->u0 && ga->v0 == gb->v0 && ga->right == gb->right) << static_cast<int>(c);
    }
  }
}

}  // namespace
