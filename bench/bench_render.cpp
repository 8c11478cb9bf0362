// Frames per second of the showcase at 1280x720 on whatever GL the machine
// has (Mesa's software rasteriser on SDL's offscreen driver in CI): a whole
// engine frame with its render, waited out with glFinish.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "content/catalog.h"
#include "engine/backend_sdl/sdl_platform.h"
#include "engine/engine.h"

namespace {

using namespace fontanal;
using namespace fontanal::engine;

void showcase(benchmark::State& state, bool wholeFrame) {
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
  e.loadSceneNow("Showcase");
  e.frame(1.0f / 60);  // uploads meshes and textures
  window->renderer().finish();
  for (auto _ : state) {
    if (wholeFrame)
      e.frame(1.0f / 60);
    else
      window->renderer().render(e, window->drawableWidth(), window->drawableHeight());
    window->renderer().finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = window->renderer().stats().draws;
  state.counters["samples"] = window->renderer().samples();
  state.SetLabel(window->videoDriver());
  e.setPlatform(nullptr);
}

void BM_ShowcaseFrame(benchmark::State& state) { showcase(state, true); }
void BM_ShowcaseRenderOnly(benchmark::State& state) { showcase(state, false); }

BENCHMARK(BM_ShowcaseFrame)->Args({1280, 720})->Args({640, 360})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowcaseRenderOnly)->Args({1280, 720})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
