// Frames per second of the play scenes at 1280x720 on whatever GL the machine
// has (Mesa's software rasteriser on SDL's offscreen driver in CI): a level's
// solution board with its water running, the heads-up display drawn over it,
// one whole engine frame per iteration waited out with glFinish. Level 351
// plays on the 7x7 board, level 8 on the 5x5 one.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/catalog.h"
#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_script.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/backend_sdl/sdl_platform.h"
#include "engine/backend_sdl/ui_gl.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace fontanal;
using namespace fontanal::engine;

// turning: the turn button held, so the board turns (the camera moves) on
// every frame and nothing on screen stands still.
void playScene(benchmark::State& state, bool turning) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const auto tmp = std::filesystem::temp_directory_path();
  const auto cache = tmp / "fontanal-bench-mesa-cache";
  std::filesystem::create_directories(cache);
  setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 0);
  const int level = static_cast<int>(state.range(0));
  Engine e;
  // Preferences and the board snapshot go to a throw-away folder.
  const auto data = tmp / ("fontanal-bench-play-" + std::to_string(level));
  std::filesystem::create_directories(data);
  e.storage().setUserDataDir(data);
  content::registerAll(e);
  ui::install(e);
  SdlPlatform::Settings s;
  s.width = static_cast<int>(state.range(1));
  s.height = static_cast<int>(state.range(2));
  s.hidden = true;
  s.vsync = false;
  if (state.range(3) >= 0) s.samples = static_cast<int>(state.range(3));
  // 0: the path the renderer picks (light on a software rasteriser), 1: the full path.
  if (state.range(4) == 1) s.renderPath = GlRenderer::Path::Full;
  std::string why;
  auto window = SdlPlatform::open(e, s, why);
  if (!window) {
    state.SkipWithError(("no GL window: " + why).c_str());
    return;
  }
  e.setPlatform(window.get());
  installUiOverlay(window->renderer(), e);

  // As level selection opens a level, with the solution board.
  shared::ControladorJuego::nivelActual = level;
  shared::UIManagerSelScript0::parte = partOfLevel(level);
  shared::UIManagerSelScript::var_design = 0;
  shared::UIManagerSelScript::var_solucion = 1;
  e.loadSceneNow(std::string(playSceneOfPart(shared::UIManagerSelScript0::parte)));
  // Two seconds: the water has run through the board and the pools fill.
  for (int i = 0; i < 120; ++i) e.frame(1.0f / 60);
  window->renderer().finish();
  int shadowFrames = 0;
  // CPU time of the whole process, the rasteriser's threads included: steadier
  // than the wall clock on a busy machine.
  const auto processCpu = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  };
  const double cpuStart = processCpu();
  for (auto _ : state) {
    if (turning) shared::UIManagerScript::giroDerecha = true;
    e.frame(1.0f / 60);
    window->renderer().finish();
    shadowFrames += window->renderer().stats().shadowDraws > 0;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cpuMsPerFrame"] =
      (processCpu() - cpuStart) * 1e3 / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["draws"] = window->renderer().stats().draws;
  state.counters["culled"] = window->renderer().stats().culled;
  state.counters["triangles"] = window->renderer().stats().triangles;
  // Opaque things copied from the light path's kept picture in the last frame, not drawn.
  state.counters["kept"] = window->renderer().stats().kept;
  // The share of frames that redrew the shadow map (0 when it was kept).
  state.counters["shadowRedraws"] =
      static_cast<double>(shadowFrames) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["samples"] = window->renderer().samples();
  state.counters["shadowMap"] = window->renderer().shadowMapSize();
  state.counters["scale"] = window->renderer().renderScale();
  state.SetLabel(window->videoDriver());
  e.setPlatform(nullptr);
  shared::UIManagerSelScript::var_solucion = 0;
  shared::UIManagerScript::giroDerecha = false;
}

void BM_PlaySceneSolution(benchmark::State& state) { playScene(state, false); }
void BM_PlaySceneTurning(benchmark::State& state) { playScene(state, true); }

// 7x7 (level 351) and 5x5 (level 8) at desktop landscape, and at phone
// portrait; level 396, the fullest generated board (60 pieces, 1,900
// objects), at desktop landscape; the fourth value asks for that many samples (-1: the window's
// default; the renderer may take fewer, none on a software rasteriser), the
// last one forces the full path (1) instead of the renderer's choice (0).
// Run with LP_NUM_THREADS=2 under `taskset -c A,B` for the two-core figures.
BENCHMARK(BM_PlaySceneSolution)
    ->Args({351, 1280, 720, -1, 0})
    ->Args({8, 1280, 720, -1, 0})
    ->Args({351, 1280, 720, -1, 1})
    ->Args({8, 1280, 720, -1, 1})
    ->Args({351, 720, 1280, -1, 0})
    ->Args({8, 720, 1280, -1, 0})
    ->Args({396, 1280, 720, -1, 0})
    ->Args({396, 1280, 720, -1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaySceneTurning)
    ->Args({351, 1280, 720, -1, 0})
    ->Args({8, 1280, 720, -1, 0})
    ->Args({396, 1280, 720, -1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
