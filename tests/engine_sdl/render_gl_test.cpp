// The GL renderer and the SDL window on SDL's offscreen driver: what lands in
// the picture, read back pixel by pixel, and how window events reach input.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/audio/null_audio_device.h"
#include "engine/backend_sdl/png_writer.h"
#include "engine/backend_sdl/sdl_platform.h"
#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "support/temp_folder.h"

using namespace fontanal::engine;

namespace {

constexpr int kW = 320, kH = 240;

// A square of side 2s in the plane z = 0 facing -z (toward a camera at the
// origin looking down +z); uv (0,0) at its lower left, u to the right.
std::shared_ptr<Mesh> square(float s) {
  auto m = std::make_shared<Mesh>("square");
  m->positions = {Vec3(-s, -s, 0), Vec3(-s, s, 0), Vec3(s, s, 0), Vec3(s, -s, 0)};
  m->normals.assign(4, Vec3(0, 0, -1));
  m->uvs = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
  m->indices = {0, 1, 2, 0, 2, 3};
  m->changed();
  return m;
}

struct Picture {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  // From the bottom left.
  glm::ivec3 at(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
  int brightness(int x, int y) const {
    const glm::ivec3 c = at(x, y);
    return c.r + c.g + c.b;
  }
};

::testing::AssertionResult near(const glm::ivec3& got, const glm::ivec3& want, int tol = 6) {
  const glm::ivec3 d = glm::abs(got - want);
  if (d.r <= tol && d.g <= tol && d.b <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

class GlRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto cache = std::filesystem::temp_directory_path() / "fontanal-test-mesa-cache";
    std::filesystem::create_directories(cache);
    setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 0);
  }
  void SetUp() override {
    const std::string why = open(GlRenderer::Path::Auto, 0);
    if (!window) GTEST_SKIP() << "no GL 3.3 context here: " << why;
    cam = e.createObject("Main Camera");
    cam->setTag("MainCamera");
    auto* c = cam->addComponent<Camera>();
    c->backgroundColor = Vec4(0, 0, 0, 1);
    c->nearClipPlane = 0.5f;
  }
  void TearDown() override { e.setPlatform(nullptr); }

  GameObject* quad(const std::string& name, float z, const Vec4& colour, float s = 20.0f, bool unlit = true) {
    GameObject* g = e.createObject(name);
    g->transform()->setPosition(Vec3(0, 0, z));
    auto m = std::make_shared<Material>(name, colour);
    m->unlit = unlit;
    m->transparent = colour.a < 1.0f;
    g->addComponent<MeshRenderer>(square(s), m);
    return g;
  }
  // A window on the engine, on the given path and scale (0: the renderer's
  // own); why it could not open, if it could not.
  std::string open(GlRenderer::Path path, float scale) {
    e.setPlatform(nullptr);
    window.reset();
    SdlPlatform::Settings s;
    s.width = kW;
    s.height = kH;
    s.hidden = true;
    s.vsync = false;
    s.renderPath = path;
    s.renderScale = scale;
    std::string why;
    window = SdlPlatform::open(e, s, why);
    if (window) e.setPlatform(window.get());
    return why;
  }
  // A new window in the middle of a test, which must open.
  void reopen(GlRenderer::Path path, float scale) {
    const std::string why = open(path, scale);
    EXPECT_TRUE(window) << why;
  }
  // Full sun at 45 degrees toward +x over a grey floor facing up that casts no shadow.
  GameObject* sunlitFloor() {
    GameObject* sun = e.createObject("Sun");
    sun->addComponent<DirectionalLight>()->shadowStrength = 1.0f;
    sun->transform()->setEulerAngles(Vec3(45, 90, 0));
    GameObject* floor = quad("floor", 0, Vec4(0.5f, 0.5f, 0.5f, 1), 100.0f, false);
    floor->transform()->setEulerAngles(Vec3(90, 0, 0));
    floor->getComponent<MeshRenderer>()->castShadows = false;
    return floor;
  }
  Picture shot() {
    Picture p;
    EXPECT_TRUE(window->capture(e, p.rgba, p.w, p.h));
    return p;
  }

  Engine e;
  std::unique_ptr<SdlPlatform> window;
  GameObject* cam = nullptr;
};

TEST_F(GlRender, DrawsWhatTheSceneHoldsAndNothingElse) {
  Picture p = shot();
  ASSERT_EQ(p.w, kW);
  ASSERT_EQ(p.h, kH);
  EXPECT_EQ(e.screenWidth(), kW);
  EXPECT_TRUE(near(p.at(kW / 2, kH / 2), {0, 0, 0})) << "background";

  GameObject* q = quad("red", 10, Vec4(1, 0, 0, 1));
  p = shot();
  EXPECT_TRUE(near(p.at(kW / 2, kH / 2), {255, 0, 0}));
  EXPECT_TRUE(near(p.at(5, 5), {255, 0, 0}));

  q->getComponent<MeshRenderer>()->material()->color = Vec4(0, 0, 1, 1);
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {0, 0, 255})) << "a material change shows at once";

  q->setActive(false);
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {0, 0, 0})) << "inactive objects are not drawn";
  q->setActive(true);
  q->getComponent<MeshRenderer>()->setEnabled(false);
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {0, 0, 0})) << "disabled renderers are not drawn";
}

TEST_F(GlRender, PicksLandWhereTheCameraSaysTheyAre) {
  // A small marker off to one side of a turned camera: GL draws it where
  // Camera::worldToScreenPoint (and so screenPointToRay) puts it.
  cam->transform()->setEulerAngles(Vec3(-8, 12, 0));
  const Vec3 where(6, 4, 25);
  GameObject* q = quad("marker", 0, Vec4(0, 1, 0, 1), 0.6f);
  q->transform()->setPosition(where);
  q->transform()->setRotation(cam->transform()->rotation());  // square on to the camera
  const Vec3 s = e.mainCamera()->worldToScreenPoint(where);
  ASSERT_GT(s.z, 0);
  const Picture p = shot();
  EXPECT_TRUE(near(p.at(static_cast<int>(s.x), static_cast<int>(s.y)), {0, 255, 0}));
  EXPECT_TRUE(near(p.at(kW - 1 - static_cast<int>(s.x), static_cast<int>(s.y)), {0, 0, 0}));
  EXPECT_TRUE(near(p.at(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y)), {0, 0, 0}));
  const Ray r = e.mainCamera()->screenPointToRay(Vec2(s.x, s.y));
  const float along = glm::dot(where - r.origin, r.direction);
  EXPECT_LT(glm::length(r.origin + r.direction * along - where), 0.05f);
}

TEST_F(GlRender, AResizedWindowRendersAtItsNewSize) {
  SDL_SetWindowSize(window->window(), 200, 100);
  e.frame(0.01f);
  EXPECT_EQ(e.screenWidth(), 200);
  EXPECT_EQ(e.screenHeight(), 100);
  quad("red", 10, Vec4(1, 0, 0, 1));
  const Picture p = shot();
  EXPECT_EQ(p.w, 200);
  EXPECT_EQ(p.h, 100);
  EXPECT_TRUE(near(p.at(100, 50), {255, 0, 0}));
}

// Scrolls its material by half the texture on the second frame.
class HalfScroll : public Behaviour {
 public:
  void update() override {
    if (engine().time().frameCount == 2)
      gameObject()->getComponent<MeshRenderer>()->material()->mainTextureOffset = Vec2(0.5f, 0);
  }
};

TEST_F(GlRender, TextureOffsetSetByABehaviourIsWhatIsDrawn) {
  // Red left half, green right half, drawn texel for texel.
  auto tex = std::make_shared<Texture>("halves", 2, 1);
  tex->setPixel(0, 0, {255, 0, 0, 255});
  tex->setPixel(1, 0, {0, 255, 0, 255});
  tex->filter = Texture::Filter::Nearest;
  tex->mipmaps = false;
  tex->changed();
  // A square exactly filling the view: at distance d the half height is d * tan(30 deg).
  GameObject* q = quad("halves", 10, Vec4(1), 10 * std::tan(glm::radians(30.0f)) * kW / kH);
  q->getComponent<MeshRenderer>()->material()->mainTexture = tex;
  q->addComponent<HalfScroll>();

  e.frame(1.0f / 60);
  Picture p = shot();
  EXPECT_TRUE(near(p.at(kW / 4, kH / 2), {255, 0, 0}));
  EXPECT_TRUE(near(p.at(3 * kW / 4, kH / 2), {0, 255, 0}));
  e.frame(1.0f / 60);  // the behaviour moves the offset, then the frame renders
  EXPECT_TRUE(window->renderer().readPixels(p.rgba, p.w, p.h));
  EXPECT_TRUE(near(p.at(kW / 4, kH / 2), {0, 255, 0}));
  EXPECT_TRUE(near(p.at(3 * kW / 4, kH / 2), {255, 0, 0}));

  // Scale 2 repeats the texture twice across.
  q->getComponent<MeshRenderer>()->material()->mainTextureOffset = Vec2(0);
  q->getComponent<MeshRenderer>()->material()->mainTextureScale = Vec2(2, 1);
  p = shot();
  EXPECT_TRUE(near(p.at(kW / 8, kH / 2), {255, 0, 0}));
  EXPECT_TRUE(near(p.at(3 * kW / 8, kH / 2), {0, 255, 0}));
  EXPECT_TRUE(near(p.at(5 * kW / 8, kH / 2), {255, 0, 0}));
}

TEST_F(GlRender, EditsReachTheGpuOnlyThroughChanged) {
  auto tex = std::make_shared<Texture>("plain", 1, 1, std::array<std::uint8_t, 4>{255, 255, 0, 255});
  GameObject* q = quad("q", 10, Vec4(1));
  auto* r = q->getComponent<MeshRenderer>();
  r->material()->mainTexture = tex;
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {255, 255, 0}));
  const int uploads = window->renderer().stats().textureUploads;

  tex->setPixel(0, 0, {0, 255, 255, 255});
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {255, 255, 0})) << "the GPU copy stands until changed()";
  EXPECT_EQ(window->renderer().stats().textureUploads, uploads);
  tex->changed();
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {0, 255, 255}));
  EXPECT_EQ(window->renderer().stats().textureUploads, uploads + 1);

  // Shrinking the mesh in place uncovers the corners.
  EXPECT_TRUE(near(shot().at(2, 2), {0, 255, 255}));
  for (Vec3& v : r->mesh()->positions) v *= 0.1f;
  r->mesh()->changed();
  EXPECT_TRUE(near(shot().at(2, 2), {0, 0, 0}));
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {0, 255, 255}));
}

TEST_F(GlRender, ScreenshotPngHasTheTopRowFirst) {
  // Red over the upper half of the view only.
  GameObject* q = quad("upper", 10, Vec4(1, 0, 0, 1), 20.0f);
  q->transform()->setPosition(Vec3(0, 20, 10));
  Picture p = shot();
  ASSERT_TRUE(near(p.at(kW / 2, kH - 5), {255, 0, 0})) << "GL rows: the top is the last";
  ASSERT_TRUE(near(p.at(kW / 2, 5), {0, 0, 0}));
  const fontanal::testing::TempFolder folder("png");
  const auto path = folder / "shot.png";
  std::string why;
  ASSERT_TRUE(writePng(path.string(), p.rgba, p.w, p.h, why)) << why;
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  const unsigned char* top = png + (static_cast<std::size_t>(2) * w + w / 2) * 4;
  const unsigned char* bottom = png + (static_cast<std::size_t>(h - 3) * w + w / 2) * 4;
  EXPECT_GT(top[0], 240);
  EXPECT_LT(bottom[0], 10);
  stbi_image_free(png);
  EXPECT_FALSE(writePng(path.string(), p.rgba, p.w + 1, p.h, why)) << "a size that does not match the pixels";
}

TEST_F(GlRender, BackFacesAreCulledUnlessDoubleSided) {
  GameObject* q = quad("q", 10, Vec4(1, 1, 1, 1));
  q->transform()->setEulerAngles(Vec3(0, 180, 0));  // now facing away from the camera
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {0, 0, 0}));
  q->getComponent<MeshRenderer>()->material()->doubleSided = true;
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {255, 255, 255}));
}

TEST_F(GlRender, TransparentThingsBlendFarToNearOverOpaqueOnes) {
  // Created near first, so only the sort puts the far one under the near one.
  quad("red glass near", 10, Vec4(1, 0, 0, 0.5f));
  quad("blue glass far", 20, Vec4(0, 0, 1, 0.5f));
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {128, 0, 64}, 8));
  // An opaque wall behind both shows through them; one in front hides them.
  GameObject* wall = quad("white wall", 30, Vec4(1));
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {191, 64, 128}, 8));
  wall->transform()->setPosition(Vec3(0, 0, 5));
  EXPECT_TRUE(near(shot().at(kW / 2, kH / 2), {255, 255, 255}));
}

TEST_F(GlRender, SunlightShadesAndCastsSoftShadows) {
  // Looking straight down on a white floor; the sun falls at 45 degrees
  // toward +x, so a tile floating 10 above the floor shadows it 10 toward +x.
  cam->transform()->setPosition(Vec3(0, 60, 0));
  cam->transform()->setEulerAngles(Vec3(90, 0, 0));
  GameObject* sun = e.createObject("Sun");
  auto* light = sun->addComponent<DirectionalLight>();
  light->shadowStrength = 1.0f;
  light->shadowSoftness = 1.0f;
  sun->transform()->setEulerAngles(Vec3(45, 90, 0));
  GameObject* floor = quad("floor", 0, Vec4(0.5f, 0.5f, 0.5f, 1), 100.0f, false);
  floor->transform()->setEulerAngles(Vec3(90, 0, 0));  // facing up
  floor->getComponent<MeshRenderer>()->castShadows = false;
  floor->getComponent<MeshRenderer>()->material()->specular = 0;  // the same light seen from anywhere
  GameObject* tile = quad("tile", 0, Vec4(0.2f, 0.2f, 0.2f, 1), 3.0f, false);
  tile->transform()->setEulerAngles(Vec3(90, 0, 0));
  tile->transform()->setPosition(Vec3(0, 10, 0));

  Picture p = shot();
  const Vec3 shadowAt = e.mainCamera()->worldToScreenPoint(Vec3(10, 0, 0));
  const Vec3 mirrorAt = e.mainCamera()->worldToScreenPoint(Vec3(-10, 0, 0));
  const Vec3 edgeAt = e.mainCamera()->worldToScreenPoint(Vec3(10 + 3, 0, 0));
  const int shadow = p.brightness(static_cast<int>(shadowAt.x), static_cast<int>(shadowAt.y));
  const int lit = p.brightness(static_cast<int>(mirrorAt.x), static_cast<int>(mirrorAt.y));
  const int edge = p.brightness(static_cast<int>(edgeAt.x), static_cast<int>(edgeAt.y));
  EXPECT_LT(shadow, lit * 0.7) << "the floor under the tile's shadow is darker";
  EXPECT_GT(edge, shadow + 20) << "the shadow's rim is softer than its middle";
  EXPECT_LT(edge, lit - 20) << "the shadow's rim is softer than open floor";
  EXPECT_GT(window->renderer().stats().shadowDraws, 0);

  // At rest the shadow map is kept, not redrawn; once the tile moves, its
  // shadow goes with it.
  p = shot();
  EXPECT_EQ(window->renderer().stats().shadowDraws, 0);
  EXPECT_EQ(p.brightness(static_cast<int>(shadowAt.x), static_cast<int>(shadowAt.y)), shadow);
  tile->transform()->setPosition(Vec3(-20, 10, 0));
  p = shot();
  EXPECT_GT(window->renderer().stats().shadowDraws, 0);
  EXPECT_NEAR(p.brightness(static_cast<int>(shadowAt.x), static_cast<int>(shadowAt.y)), lit, 6);
  EXPECT_LT(p.brightness(static_cast<int>(mirrorAt.x), static_cast<int>(mirrorAt.y)), lit * 0.7);

  // With no shadows the two spots match, and a floor facing the sun head on
  // is brighter than one lit at 45 degrees.
  light->shadows = false;
  p = shot();
  EXPECT_NEAR(p.brightness(static_cast<int>(shadowAt.x), static_cast<int>(shadowAt.y)), lit, 6);
  sun->transform()->setEulerAngles(Vec3(90, 0, 0));
  EXPECT_GT(shot().brightness(static_cast<int>(mirrorAt.x), static_cast<int>(mirrorAt.y)), lit + 30);
}

// Turning the view reorders the draw list (nearest first) and moves no
// shadow: the shadow map is kept; a caster that moves redraws it.
TEST_F(GlRender, TurningTheViewKeepsTheShadowMap) {
  sunlitFloor();
  GameObject* nearTile = quad("near tile", 0, Vec4(0.2f, 0.2f, 0.2f, 1), 3.0f, false);
  nearTile->transform()->setEulerAngles(Vec3(90, 0, 0));
  nearTile->transform()->setPosition(Vec3(0, 10, -20));
  GameObject* farTile = quad("far tile", 0, Vec4(0.2f, 0.2f, 0.2f, 1), 3.0f, false);
  farTile->transform()->setEulerAngles(Vec3(90, 0, 0));
  farTile->transform()->setPosition(Vec3(0, 10, 20));
  const auto lookFrom = [&](float z, float yaw) {
    cam->transform()->setPosition(Vec3(0, 50, z));
    cam->transform()->setEulerAngles(Vec3(45, yaw, 0));
  };
  lookFrom(-70, 0);
  shot();
  EXPECT_GT(window->renderer().stats().shadowDraws, 0);
  lookFrom(70, 180);  // the other side: the far tile is now the near one
  shot();
  EXPECT_EQ(window->renderer().stats().shadowDraws, 0);
  farTile->transform()->setPosition(Vec3(5, 10, 20));
  shot();
  EXPECT_GT(window->renderer().stats().shadowDraws, 0);
}

TEST_F(GlRender, SceneLoadsFreeTheGpuCopiesOfFreedMeshes) {
  auto kept = square(1);
  e.registerScene("Many", [kept](Engine& en) {
    for (int i = 0; i < 5; ++i) {
      GameObject* g = en.createObject(std::to_string(i) + " quad");
      g->transform()->setPosition(Vec3(0, 0, 10 + i));
      g->addComponent<MeshRenderer>(square(1), std::make_shared<Material>("m"));
    }
    en.createObject("kept")->addComponent<MeshRenderer>(kept, std::make_shared<Material>("m"));
    GameObject* cam = en.createObject("Main Camera");
    cam->addComponent<Camera>();
  });
  e.registerScene("Empty", [](Engine& en) { en.createObject("Main Camera")->addComponent<Camera>(); });
  e.loadSceneNow("Many");
  shot();
  EXPECT_EQ(window->renderer().stats().cachedMeshes, 6u);
  e.loadSceneNow("Empty");  // the platform hears of the load and drops what is gone
  EXPECT_EQ(window->renderer().stats().cachedMeshes, 1u) << "only the mesh still held elsewhere keeps its copy";
  e.loadSceneNow("Many");
  shot();
  EXPECT_EQ(window->renderer().stats().cachedMeshes, 6u);
}

TEST_F(GlRender, WindowEventsBecomeEngineInput) {
  e.frame(0.01f);  // drain what SDL queued when the window opened
  auto push = [](SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); };
  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.x = 10;
  ev.button.y = 20;
  push(ev);
  ev.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch: ignored
  ev.button.x = 300;
  push(ev);
  e.frame(0.01f);
  const Input& in = e.input();
  EXPECT_TRUE(in.pointerPressed());
  EXPECT_EQ(in.pointerPosition(), Vec2(10, kH - 1 - 20)) << "drawable pixels from the bottom left";
  ASSERT_EQ(in.touchCount(), 1) << "the mouse acts as the first touch";

  ev = {};
  ev.type = SDL_MOUSEBUTTONUP;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.x = 10;
  ev.button.y = 20;
  push(ev);
  e.frame(0.01f);
  EXPECT_TRUE(in.pointerReleased());

  // Two real fingers: numbered 0 and 1 in the order they land.
  e.frame(0.01f);
  ev = {};
  ev.type = SDL_FINGERDOWN;
  ev.tfinger.fingerId = 9001;
  ev.tfinger.x = 0.25f;
  ev.tfinger.y = 0.25f;
  push(ev);
  ev.tfinger.fingerId = 42;
  ev.tfinger.x = 0.75f;
  push(ev);
  e.frame(0.01f);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).fingerId, 0);
  EXPECT_EQ(in.touch(0).position, Vec2(0.25f * kW, 0.75f * kH));
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.touch(1).fingerId, 1);
  EXPECT_TRUE(in.pointerPressed()) << "the first touch drives the pointer";
  ev.type = SDL_FINGERUP;
  ev.tfinger.fingerId = 9001;
  push(ev);
  e.frame(0.01f);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);

  ev = {};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_LEFT;
  push(ev);
  e.frame(0.01f);
  EXPECT_TRUE(in.keyDown(Key::Left));
}

// F11 toggles fullscreen once per press, whether the keyboard or an input
// script presses it.
TEST_F(GlRender, F11TogglesFullscreenFromTheKeyboardAndFromAScript) {
  e.frame(0.01f);
  const bool before = window->fullscreen();
  auto scripted = [&](InputEvent::Type t) {
    InputEvent ev;
    ev.type = t;
    ev.key = Key::F11;
    e.inputScript().add(e.time().frameCount + 1, ev);
    e.frame(0.01f);
  };
  scripted(InputEvent::Type::KeyDown);
  if (window->fullscreen() == before) GTEST_SKIP() << "this video driver has no fullscreen";
  scripted(InputEvent::Type::KeyUp);
  EXPECT_NE(window->fullscreen(), before);
  scripted(InputEvent::Type::KeyDown);
  EXPECT_EQ(window->fullscreen(), before);
  scripted(InputEvent::Type::KeyUp);

  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_F11;
  ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  e.frame(0.01f);
  EXPECT_TRUE(e.input().keyDown(Key::F11));
  EXPECT_NE(window->fullscreen(), before) << "one press, one toggle";
}

TEST_F(GlRender, MinimisingPausesTimeAndSoundAndClosingQuits) {
  auto audio = std::make_unique<audio::NullAudioDevice>();
  audio::NullAudioDevice* sound = audio.get();
  e.setAudioDevice(std::move(audio));
  e.frame(0.01f);
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&ev);
  e.frame(0.05f);
  const double before = e.time().time;
  EXPECT_TRUE(e.timeSettings().paused);
  EXPECT_TRUE(sound->paused());
  EXPECT_TRUE(window->minimised());
  e.frame(0.05f);
  EXPECT_EQ(e.time().time, before) << "no game time passes while minimised";
  ev.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&ev);
  e.frame(0.05f);
  EXPECT_FALSE(e.timeSettings().paused);
  EXPECT_FALSE(sound->paused());

  ev = {};
  ev.type = SDL_QUIT;
  SDL_PushEvent(&ev);
  EXPECT_FALSE(e.frame(0.01f));
  EXPECT_TRUE(e.quitRequested());
}

// Work handed to open runs on a thread of its own while the window opens and
// is done when open returns, whether a window opened or not. Meanwhile SDL's
// video starts with an empty compose table unless the caller named one; the
// caller's environment is as it was afterwards.
TEST(SdlWindowOpen, WorkAlongsideIsDoneWhenOpenReturnsAndTheEnvironmentIsPutBack) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string driver = std::getenv("SDL_VIDEODRIVER");
  struct Case {
    const char* videoDriver;
    const char* composeFile;  // the caller's, null for none
    bool opens;
  };
  for (const Case& c : {Case{driver.c_str(), nullptr, true}, Case{driver.c_str(), "/tmp/my-compose", true},
                        Case{"no-such-driver", nullptr, false}}) {
    SCOPED_TRACE(std::string(c.videoDriver) + (c.composeFile ? " with a compose file" : ""));
    setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
    if (c.composeFile)
      setenv("XCOMPOSEFILE", c.composeFile, 1);
    else
      unsetenv("XCOMPOSEFILE");
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    std::string composeSeen = "(none)";
    SdlPlatform::Settings s;
    s.width = kW;
    s.height = kH;
    s.hidden = true;
    s.vsync = false;
    s.alongside = [&] {
      ranOn = std::this_thread::get_id();
      if (const char* f = std::getenv("XCOMPOSEFILE")) composeSeen = f;
      SDL_Delay(30);  // open has to wait for it
      done = true;
    };
    Engine e;
    std::string why;
    auto window = SdlPlatform::open(e, s, why);
    EXPECT_EQ(window != nullptr, c.opens) << why;
    EXPECT_TRUE(done);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(composeSeen, c.composeFile ? c.composeFile : "/dev/null");
    const char* after = std::getenv("XCOMPOSEFILE");
    EXPECT_EQ(after ? std::string(after) : "(none)", c.composeFile ? c.composeFile : "(none)");
  }
  setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  unsetenv("XCOMPOSEFILE");
}

// The light path (software rasterisers) draws the 3D pass smaller and scales
// it up, with one filtered shadow tap: the picture stays full size and close
// to the full path's, flat colours stay exact, and shadows still fall.
TEST_F(GlRender, TheLightPathKeepsThePictureOfTheFullPath) {
  cam->transform()->setPosition(Vec3(0, 60, 0));
  cam->transform()->setEulerAngles(Vec3(90, 0, 0));
  sunlitFloor()->getComponent<MeshRenderer>()->material()->specular = 0;
  GameObject* tile = quad("tile", 0, Vec4(0.2f, 0.2f, 0.2f, 1), 6.0f, false);
  tile->transform()->setEulerAngles(Vec3(90, 0, 0));
  tile->transform()->setPosition(Vec3(0, 10, 0));
  GameObject* red = quad("red", 0, Vec4(1, 0, 0, 1), 8.0f);
  red->transform()->setEulerAngles(Vec3(90, 0, 0));
  red->transform()->setPosition(Vec3(-20, 1, -10));

  reopen(GlRenderer::Path::Full, 0);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->renderer().path(), GlRenderer::Path::Full);
  EXPECT_EQ(window->renderer().renderScale(), 1.0f);
  const Picture full = shot();
  reopen(GlRenderer::Path::Light, 0.5f);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->renderer().path(), GlRenderer::Path::Light);
  EXPECT_EQ(window->renderer().renderScale(), 0.5f);
  const Picture lite = shot();
  ASSERT_EQ(lite.w, kW);
  ASSERT_EQ(lite.h, kH);

  const auto px = [&](const Vec3& world) {
    const Vec3 s = e.mainCamera()->worldToScreenPoint(world);
    return glm::ivec2(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  const glm::ivec2 redAt = px(Vec3(-20, 1, -10)), shadowAt = px(Vec3(10, 0, 0)), openAt = px(Vec3(-10, 0, 15));
  EXPECT_TRUE(near(lite.at(redAt.x, redAt.y), {255, 0, 0}, 2)) << "flat colour inside a shape is exact";
  EXPECT_LT(lite.brightness(shadowAt.x, shadowAt.y), lite.brightness(openAt.x, openAt.y) * 0.7) << "shadow falls";
  EXPECT_NEAR(lite.brightness(openAt.x, openAt.y), full.brightness(openAt.x, openAt.y), 6) << "same light";
  EXPECT_NEAR(lite.brightness(shadowAt.x, shadowAt.y), full.brightness(shadowAt.x, shadowAt.y), 12) << "same shadow";
  // Over the whole picture: only edges differ (softer), so the mean is small.
  double diff = 0;
  for (std::size_t i = 0; i < lite.rgba.size(); i += 4)
    for (int k = 0; k < 3; ++k) diff += std::abs(int(lite.rgba[i + k]) - int(full.rgba[i + k]));
  EXPECT_LT(diff / (lite.rgba.size() / 4 * 3), 4.0);
}

// The light path keeps a picture of the opaque things that stand still and
// copies it rather than drawing them again: the copy must give the very
// pixels drawing everything gives, whatever moved or changed in between.
TEST_F(GlRender, TheKeptPictureOfStillThingsGivesTheSamePixels) {
  cam->transform()->setPosition(Vec3(0, 60, -20));
  cam->transform()->setEulerAngles(Vec3(70, 0, 0));
  GameObject* floor = sunlitFloor();
  GameObject* tile = quad("tile", 0, Vec4(0.2f, 0.6f, 0.2f, 1), 6.0f, false);
  tile->transform()->setEulerAngles(Vec3(90, 0, 0));
  tile->transform()->setPosition(Vec3(0, 10, 0));
  GameObject* marker = quad("marker", 0, Vec4(1, 0, 0, 1), 4.0f);
  marker->transform()->setEulerAngles(Vec3(90, 0, 0));
  marker->transform()->setPosition(Vec3(-20, 1, -10));
  marker->getComponent<MeshRenderer>()->castShadows = false;
  GameObject* glass = quad("glass", 0, Vec4(0.2f, 0.4f, 1, 0.5f), 10.0f);
  glass->transform()->setEulerAngles(Vec3(90, 0, 0));
  glass->transform()->setPosition(Vec3(15, 5, 5));

  const auto open = [&] { reopen(GlRenderer::Path::Light, 0.5f); };
  // A new window has kept nothing: its first picture draws everything.
  const auto drawnAfresh = [&] {
    open();
    return shot();
  };
  const auto same = [](const Picture& a, const Picture& b) {
    if (a.w != b.w || a.h != b.h) return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
      if (a.rgba[i] != b.rgba[i])
        return ::testing::AssertionFailure() << "pixel " << i / 4 << " differs: " << int(a.rgba[i]) << " against "
                                             << int(b.rgba[i]);
    return ::testing::AssertionSuccess();
  };

  open();
  ASSERT_TRUE(window);
  // Everything drawn; then again, all still once; all still twice running:
  // drawn and kept; then the kept picture copied.
  std::vector<Picture> shots;
  for (int k = 0; k < 4; ++k) shots.push_back(shot());
  EXPECT_EQ(window->renderer().stats().keptBuilds, 1);
  EXPECT_EQ(window->renderer().stats().kept, 3) << "floor, tile and marker copied; the glass is blended every frame";
  EXPECT_EQ(window->renderer().stats().draws, 1);
  for (int k = 1; k < 4; ++k) EXPECT_TRUE(same(shots[0], shots[k])) << k;

  // What changes is drawn over the kept picture, each a different way of changing.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a piece moved (and its shadow with it)", [&] { tile->transform()->setPosition(Vec3(5, 10, 3)); }},
      {"a thing with no shadow moved", [&] { marker->transform()->setPosition(Vec3(-15, 1, -5)); }},
      {"a colour changed in place", [&] { marker->getComponent<MeshRenderer>()->material()->color = Vec4(0, 0, 1, 1); }},
      {"a texture scrolled", [&] { floor->getComponent<MeshRenderer>()->material()->mainTextureOffset = Vec2(0.5f, 0); }},
      {"a thing switched off", [&] { marker->setActive(false); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    open();
    for (int k = 0; k < 4; ++k) shot();
    ASSERT_GT(window->renderer().stats().kept, 0);
    change();
    const Picture over = shot();   // the changed thing drawn over the kept picture, or the picture drawn again
    const Picture after = shot();  // and kept again
    const Picture settled = shot();
    const Picture fresh = drawnAfresh();
    EXPECT_TRUE(same(over, fresh));
    EXPECT_TRUE(same(after, fresh));
    EXPECT_TRUE(same(settled, fresh));
  }
}

}  // namespace
