// Frames per second of the showcase at 1280x720 on whatever GL the machine
// has (Mesa's software rasteriser on SDL's offscreen driver in CI): a whole
// engine frame with its render, waited out with glFinish; at rest (the
// shadow map is kept) and with a piece moving (it is redrawn every frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "content/catalog.h"
#include "engine/backend_sdl/sdl_platform.h"
#include "engine/backend_sdl/ui_gl.h"
#include "engine/engine.h"

namespace {

using namespace fontanal;
using namespace fontanal::engine;

enum class Mode { Frame, FrameMoving, RenderOnly };

void showcase(benchmark::State& state, Mode mode) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const auto cache = std::filesystem::temp_directory_path() / "fontanal-bench-mesa-cache";
  std::filesystem::create_directories(cache);
  setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 0);
  Engine e;
  content::registerAll(e);
  SdlPlatform::Settings s;
  s.width = static_cast<int>(state.range(0));
  s.height = static_cast<int>(state.range(1));
  s.hidden = true;
  s.vsync = false;
  std::string why;
  auto window = SdlPlatform::open(e, s, why);
  if (!window) {
    state.SkipWithError(("no GL window: " + why).c_str());
    return;
  }
  e.setPlatform(window.get());
  installUiOverlay(window->renderer(), e);  // the showcase's button, slider and labels too
  e.loadSceneNow("Showcase");
  e.frame(1.0f / 60);  // uploads meshes and textures
  window->renderer().finish();
  GameObject* ball = e.find("Red ball");
  float t = 0;
  for (auto _ : state) {
    // A piece on the move (dragged) redraws the shadow map every frame.
    if (mode == Mode::FrameMoving && ball) ball->transform()->translate(Vec3(std::sin(t += 0.1f) * 0.5f, 0, 0));
    if (mode == Mode::RenderOnly)
      window->renderer().render(e, window->drawableWidth(), window->drawableHeight());
    else
      e.frame(1.0f / 60);
    window->renderer().finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = window->renderer().stats().draws;
  state.counters["samples"] = window->renderer().samples();
  state.SetLabel(window->videoDriver());
  e.setPlatform(nullptr);
}

void BM_ShowcaseFrame(benchmark::State& state) { showcase(state, Mode::Frame); }
void BM_ShowcaseFrameMoving(benchmark::State& state) { showcase(state, Mode::FrameMoving); }
void BM_ShowcaseRenderOnly(benchmark::State& state) { showcase(state, Mode::RenderOnly); }

BENCHMARK(BM_ShowcaseFrame)->Args({1280, 720})->Args({640, 360})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowcaseFrameMoving)->Args({1280, 720})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowcaseRenderOnly)->Args({1280, 720})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
