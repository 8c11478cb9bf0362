// The UI as the GL renderer draws it, read back from an offscreen window:
// rounded images, glyphs and the order they land in.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend_sdl/sdl_platform.h"
#include "engine/backend_sdl/ui_gl.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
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

TEST(UiGl, RoundedImagesGlyphsAndOrderAsTheRendererDrawsThem) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Engine e;
  SdlPlatform::Settings s;
  s.width = 320;
  s.height = 240;
  s.hidden = true;
  s.vsync = false;
  s.preferOffscreen = true;
  s.samples = 0;
  std::string why;
  auto platform = SdlPlatform::open(e, s, why);
  ASSERT_NE(platform, nullptr) << why;
  e.setPlatform(platform.get());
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

}  // namespace
