// The UI as the GL renderer draws it, read back from an offscreen window:
// rounded images, glyphs and the order they land in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend_sdl/sdl_platform.h"
#include "engine/backend_sdl/ui_gl.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

using namespace fontanal::engine;

namespace {

struct Pixels {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  // x, y from the bottom left, as the UI counts.
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
  bool near(int x, int y, int r, int g, int b, int tol = 12) const {
    const std::uint8_t* p = at(x, y);
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
  }
};

GameObject* place(Engine& e, GameObject* parent, const char* name, ui::Rect r) {
  GameObject* go = e.createObject(name, parent->transform());
  go->addComponent<ui::UiRect>()->place(Vec2(0), r.center(), r.size());
  return go;
}

// A hidden window of w x h on the offscreen driver, the engine drawing into it.
std::unique_ptr<SdlPlatform> openWindow(Engine& e, int w, int h, GlRenderer::Path path = GlRenderer::Path::Auto) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlPlatform::Settings s;
  s.width = w;
  s.height = h;
  s.hidden = true;
  s.vsync = false;
  s.preferOffscreen = true;
  s.samples = 0;
  s.renderPath = path;
  std::string why;
  auto platform = SdlPlatform::open(e, s, why);
  EXPECT_NE(platform, nullptr) << why;
  if (platform) e.setPlatform(platform.get());
  return platform;
}

TEST(UiGl, RoundedImagesGlyphsAndOrderAsTheRendererDrawsThem) {
  Engine e;
  auto platform = openWindow(e, 320, 240);
  ASSERT_NE(platform, nullptr);
  ui::install(e);
  installUiOverlay(platform->renderer(), e);

  GameObject* cam = e.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->backgroundColor = Vec4(0, 0, 0, 1);
  GameObject* cv = e.createObject("Canvas");
  auto* canvas = cv->addComponent<ui::Canvas>();
  canvas->scaleMode = ui::Canvas::ScaleMode::ConstantPixelSize;  // canvas units are pixels here

  GameObject* red = place(e, cv, "red", {40, 40, 160, 100});
  auto* img = red->addComponent<ui::Image>();
  img->color = Vec4(1, 0, 0, 1);
  img->cornerRadius = 30;
  // Blue drawn after red overlaps its right part.
  place(e, cv, "blue", {160, 60, 80, 60})->addComponent<ui::Image>()->color = Vec4(0, 0, 1, 1);
  GameObject* label = place(e, cv, "label", {20, 170, 280, 60});
  auto* t = label->addComponent<ui::Text>();
  t->text = "HELLO";
  t->fontSize = 40;
  t->color = Vec4(1, 1, 1, 1);

  e.frame();
  Pixels px;
  ASSERT_TRUE(platform->capture(e, px.rgba, px.w, px.h));
  ASSERT_EQ(px.w, e.screenWidth());
  ASSERT_EQ(px.h, e.screenHeight());
  const float k = static_cast<float>(px.w) / 320.0f;  // high-DPI drawables scale the picture
  auto X = [&](float x) { return static_cast<int>(x * k); };

  EXPECT_TRUE(px.near(X(100), X(90), 255, 0, 0)) << "inside the red image";
  EXPECT_TRUE(px.near(X(42), X(42), 0, 0, 0)) << "the rounded corner leaves the background";
  EXPECT_TRUE(px.near(X(42), X(90), 255, 0, 0)) << "but the middle of the side is square";
  EXPECT_TRUE(px.near(X(180), X(90), 0, 0, 255)) << "the later sibling draws on top";
  EXPECT_TRUE(px.near(X(100), X(150), 0, 0, 0)) << "nothing drawn between image and text";

  // Glyphs: bright pixels inside the label's rect, some in between shades
  // (smooth edges), and none outside it.
  int bright = 0, mid = 0;
  for (int y = X(170); y < X(230); ++y)
    for (int x = X(20); x < X(300); ++x) {
      const int v = px.at(x, y)[0];
      bright += v > 200;
      mid += v > 40 && v <= 200;
    }
  EXPECT_GT(bright, 150 * k * k);
  EXPECT_GT(mid, 20);
  EXPECT_TRUE(px.near(X(10), X(200), 0, 0, 0));

  // A hidden label draws nothing.
  label->setActive(false);
  e.frame();
  ASSERT_TRUE(platform->capture(e, px.rgba, px.w, px.h));
  bright = 0;
  for (int y = X(170); y < X(230); ++y)
    for (int x = X(20); x < X(300); ++x) bright += px.at(x, y)[0] > 200;
  EXPECT_EQ(bright, 0);
}

// The first frame on the light path is the UI painted on the CPU and copied
// into the window; the second is drawn by the GL painter. A player sees the
// one replace the other, so they must be the same picture: every kind of
// quad (plain, rounded, translucent, over-bright, textured and stretched,
// glyphs, clipped) within a step or two of a channel.
TEST(UiGl, TheFirstFramePaintedOnTheCpuIsThePictureTheGlPainterDraws) {
  struct Case {
    const char* what;
    bool mipmappedSmaller;  // a picture the CPU leaves to the GL painter
  };
  for (const Case& c : {Case{"every kind of quad", false}, Case{"a mipmapped texture drawn smaller", true}}) {
    SCOPED_TRACE(c.what);
    Engine e;
    auto platform = openWindow(e, 320, 240, GlRenderer::Path::Light);
    ASSERT_NE(platform, nullptr);
    ui::install(e);
    installUiOverlay(platform->renderer(), e);
    platform->renderer().setPaintFirstFrame(true);

    GameObject* cam = e.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->backgroundColor = Vec4(0.2f, 0.35f, 0.6f, 1);
    GameObject* cv = e.createObject("Canvas");
    cv->addComponent<ui::Canvas>()->scaleMode = ui::Canvas::ScaleMode::ConstantPixelSize;

    // A 4 x 8 texture with a different colour in every texel, stretched over
    // the whole screen and filtered: a flipped or swapped picture, or a
    // texel read from the wrong row, shows everywhere.
    auto gradient = std::make_shared<Texture>("gradient", 4, 8);
    gradient->wrap = Texture::Wrap::Clamp;
    gradient->mipmaps = c.mipmappedSmaller;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 4; ++x) {
        std::uint8_t* t = &gradient->pixels[static_cast<std::size_t>(y * 4 + x) * 4];
        t[0] = static_cast<std::uint8_t>(40 + 60 * x);
        t[1] = static_cast<std::uint8_t>(20 + 30 * y);
        t[2] = static_cast<std::uint8_t>(200 - 20 * y);
        t[3] = 255;
      }
    auto* back = place(e, cv, "back", {0, 0, 320, 240})->addComponent<ui::Image>();
    back->texture = gradient;
    if (c.mipmappedSmaller) back->uvRect = Vec4(0, 0, 400, 300);  // 400 x 300 repeats of it: far smaller than its size
    GameObject* panel = place(e, cv, "panel", {30, 30, 200, 120});
    auto* img = panel->addComponent<ui::Image>();
    img->color = Vec4(1.2f, 0.6f, 0.1f, 1);  // over-bright: clamped, as a colour buffer does
    img->cornerRadius = 25;
    panel->getComponent<ui::UiRect>()->clipChildren = true;
    // A translucent child reaching past the panel, clipped to it.
    auto* veil = place(e, panel, "veil", {-40, 60, 300, 30})->addComponent<ui::Image>();
    veil->color = Vec4(1, 1, 1, 0.4f);
    veil->cornerRadius = 10;
    auto* t = place(e, cv, "label", {20, 170, 280, 60})->addComponent<ui::Text>();
    t->text = "Fontanal 42";
    t->fontSize = 37;
    t->color = Vec4(0.1f, 0.1f, 0.2f, 0.9f);

    std::vector<std::uint8_t> first, second;
    int w = 0, h = 0;
    ASSERT_TRUE(platform->capture(e, first, w, h));
    EXPECT_EQ(platform->renderer().stats().painted, c.mipmappedSmaller ? 0 : 1);
    ASSERT_TRUE(platform->capture(e, second, w, h));
    EXPECT_EQ(platform->renderer().stats().painted, c.mipmappedSmaller ? 0 : 1) << "only the first frame";
    ASSERT_EQ(first.size(), second.size());
    int worst = 0;
    std::size_t off = 0, offAt = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
      const int d = std::abs(first[i] - second[i]);
      if (d > worst) worst = d, offAt = i;
      off += d > 1;
    }
    EXPECT_LE(worst, 2) << "pixel " << offAt / 4 % static_cast<std::size_t>(w) << ", " << offAt / 4 / w;
    EXPECT_LT(off, first.size() / 100) << "channels more than one step apart";
    // And it is a picture: the label's dark glyphs over the light gradient.
    Pixels px{first, w, h};
    const float k = static_cast<float>(w) / 320.0f;
    int dark = 0;
    for (int y = static_cast<int>(175 * k); y < static_cast<int>(225 * k); ++y)
      for (int x = static_cast<int>(25 * k); x < static_cast<int>(295 * k); ++x) dark += px.at(x, y)[0] < 60;
    EXPECT_GT(dark, 200 * k * k);
  }
}

// Glyph textures hold only the part of the atlas the glyphs drawn so far lie
// in, and grow or update as texts add glyphs. Each step is drawn by a painter
// that has drawn every step before (updates) and by a new one (a fresh copy),
// and at the baked size a glyph's pixels are its atlas texels: a copy missing
// new glyphs or uvs pointing off the copied part show.
TEST(UiGl, GlyphsDrawnFromTheCopiedPartOfTheAtlasAreTheSheetsTexels) {
  ui::Font* font = ui::Font::builtin(false);
  if (!font) GTEST_SKIP() << "no DejaVu Sans";
  Engine e;
  auto platform = openWindow(e, 960, 320);
  ASSERT_NE(platform, nullptr);
  e.createObject("Main Camera")->addComponent<Camera>()->backgroundColor = Vec4(0, 0, 0, 1);

  // A baked size of its own (no other test draws it), drawn 1:1, with a
  // sheet large enough that the first glyphs lie in a part of it.
  constexpr float kSize = 61;
  ASSERT_EQ(ui::Font::bakedSizeFor(kSize), 61);
  std::vector<ui::UiQuad> quads;
  UiGl* painter = nullptr;
  platform->renderer().drawOverlay = [&](int w, int h) { painter->draw(quads, w, h); };
  auto layOut = [&](const std::vector<std::string>& lines) {
    quads.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const ui::Rect box{4, 320 - 78 * static_cast<float>(i + 1), 950, 76};
      const ui::TextLayout l = font->layout(lines[i], kSize, box, ui::TextAlign::MiddleLeft);
      for (const ui::GlyphQuad& g : l.quads) {
        ui::UiQuad q;
        q.kind = ui::UiQuad::Kind::Glyph;
        q.atlas = l.atlas;
        // On whole pixels (the pen moves by fractions): each pixel centre on a texel centre.
        q.rect = {std::floor(g.rect.x), std::floor(g.rect.y), g.rect.w, g.rect.h};
        q.uv = g.uv;
        q.clip = {0, 0, 960, 320};
        quads.push_back(q);
      }
    }
    return quads.empty() ? nullptr : quads.front().atlas;
  };
  auto shoot = [&](UiGl& by) {
    painter = &by;
    Pixels px;
    EXPECT_TRUE(platform->capture(e, px.rgba, px.w, px.h));
    return px;
  };

  UiGl kept;
  ui::GlyphAtlas::Box before;
  const std::vector<std::vector<std::string>> steps = {
      {"HELLO"},
      {"HELLO", "Hold"},  // a few more, near the first
      {"HELLO", "Hold", "world 0123456789 #%&@"},
      {"HELLO", "Hold", "world 0123456789 #%&@", "\xC3\x80\xC3\x89\xC3\x8E \xC3\xA7\xC3\xB1 \xC2\xBF? {[|]}"},
  };
  for (std::size_t step = 0; step <= steps.size(); ++step) {
    SCOPED_TRACE(step);
    if (step == steps.size()) font->atlasFor(kSize);  // the whole set: the copy becomes the sheet
    const ui::GlyphAtlas* atlas = layOut(steps[std::min(step, steps.size() - 1)]);
    ASSERT_NE(atlas, nullptr);
    const ui::GlyphAtlas::Box ink = atlas->inked();
    if (step == 0) {
      EXPECT_LT(static_cast<long>(ink.x1 - ink.x0) * (ink.y1 - ink.y0),
                static_cast<long>(atlas->width()) * atlas->height() / 4)
          << "the first text's glyphs lie in a small part of the sheet";
    } else {
      EXPECT_TRUE(ink.contains(before) && !(ink == before)) << "each step draws glyphs of its own";
    }
    before = ink;

    const Pixels a = shoot(kept);
    UiGl fresh;
    const Pixels b = shoot(fresh);
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    EXPECT_TRUE(a.rgba == b.rgba) << "the painter that has drawn before shows what a new one does";

    // Every pixel of a glyph's rect is the coverage of its texel (white on black).
    const auto cover = atlas->pixels();
    int wrong = 0, lit = 0;
    for (const ui::UiQuad& q : quads) {
      const int x0 = static_cast<int>(q.rect.x), y0 = static_cast<int>(q.rect.y);
      const int u0 = static_cast<int>(q.uv.x * static_cast<float>(atlas->width()) + 0.5f);
      const int top = static_cast<int>(q.uv.w * static_cast<float>(atlas->height()) + 0.5f);
      for (int y = 0; y < static_cast<int>(q.rect.h); ++y)
        for (int x = 0; x < static_cast<int>(q.rect.w); ++x) {
          const int want = cover[static_cast<std::size_t>(top + static_cast<int>(q.rect.h) - 1 - y) *
                                     static_cast<std::size_t>(atlas->width()) +
                                 static_cast<std::size_t>(u0 + x)];
          const int got = a.at(x0 + x, y0 + y)[0];
          wrong += std::abs(got - want) > 1;
          lit += want > 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(lit, 100);
  }
}

}  // namespace
