// Level load: the play scene built and the level's board built on it (the
// board builder runs in the scene's first frame), headless, as level
// selection opens level 351 (7x7) and level 8 (5x5). Textures and sounds are
// made once per process, so after the first load this is the cost a player
// waits for on every level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/catalog.h"
#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "core/shared_values.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace fontanal;

void BM_LevelLoad(benchmark::State& state) {
  resetSharedValues();
  const int level = static_cast<int>(state.range(0));
  engine::Engine e;
  const auto data = std::filesystem::temp_directory_path() / ("fontanal-bench-load-" + std::to_string(level));
  std::filesystem::create_directories(data);
  e.storage().setUserDataDir(data);
  e.setPreferences(std::make_unique<engine::Preferences>());
  content::registerAll(e);
  engine::ui::install(e);
  shared::ControladorJuego::nivelActual = level;
  shared::UIManagerSelScript0::parte = partOfLevel(level);
  shared::UIManagerSelScript::var_design = 0;
  shared::UIManagerSelScript::var_solucion = 0;
  const std::string scene(playSceneOfPart(shared::UIManagerSelScript0::parte));
  for (auto _ : state) {
    e.loadSceneNow(scene);
    e.frame();  // start steps: the board is built here
  }
  state.counters["objects"] = static_cast<double>(e.objectCount());
  resetSharedValues();
}
BENCHMARK(BM_LevelLoad)->Arg(351)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
