// Restarting a level over and over, headless: the time of one restart (the
// old board cleared, the level file built again, a frame run) and what stays
// behind. The counters give the live meshes and the resident memory at the
// start and at the end of the run; both must stay flat however many restarts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/catalog.h"
#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/engine.h"
#include "engine/render/mesh.h"
#include "engine/ui/ui_system.h"
#include "play/save_load_manager.h"

namespace {

using namespace fontanal;

double residentMB() {
  std::ifstream f("/proc/self/statm");
  double pages = 0, resident = 0;
  f >> pages >> resident;
  return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void restarts(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  engine::Engine e;
  const auto data = std::filesystem::temp_directory_path() / "fontanal-bench-restarts";
  std::filesystem::create_directories(data);
  e.storage().setUserDataDir(data);
  content::registerAll(e);
  engine::ui::install(e);
  shared::ControladorJuego::nivelActual = level;
  shared::UIManagerSelScript0::parte = partOfLevel(level);
  e.loadSceneNow(std::string(playSceneOfPart(shared::UIManagerSelScript0::parte)));
  e.runFrames(2);
  auto* slm = e.findObjectOfType<SaveLoadManager>();
  if (!slm) {
    state.SkipWithError("no play scene");
    return;
  }
  slm->doRestartLevel();
  e.runFrames(1);
  const double meshesStart = static_cast<double>(engine::Mesh::liveCount());
  const double rssStart = residentMB();
  for (auto _ : state) {
    slm->doRestartLevel();
    e.runFrames(1);
  }
  state.counters["meshes_start"] = meshesStart;
  state.counters["meshes_end"] = static_cast<double>(engine::Mesh::liveCount());
  state.counters["rss_start_MB"] = rssStart;
  state.counters["rss_end_MB"] = residentMB();
  state.counters["objects"] = static_cast<double>(e.objectCount());
}

// Level 1 (5x5) and level 351 (7x7), 2,000 restarts each.
BENCHMARK(restarts)->Arg(1)->Arg(351)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
