// Frame time of logic and collision on a full 7 x 7 board where every piece
// carries water: a fountain in one corner feeding 48 crossing channels; and
// the same with a second layer stacked on it, fed by a fountain of its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "content/play_scenes.h"
#include "content/templates/templates.h"
#include "core/geometry.h"
#include "core/nrbf_writer.h"
#include "core/save.h"
#include "core/shared/controlador_juego.h"
#include "core/shared_values.h"
#include "engine/engine.h"
#include "water/aguas_control.h"

namespace {

using namespace fontanal;
using engine::Engine;

struct FullBoard {
  std::filesystem::path dir;
  Engine e;
  explicit FullBoard(int layers = 1) {
    resetSharedValues();
    dir = std::filesystem::temp_directory_path() / ("fontanal_bench_water_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    e.setPreferences(std::make_unique<engine::Preferences>());
    e.storage().setResourceRoots({dir});
    content::registerTemplates(e);
    content::registerPlayScenes(e);
    Save s;
    s.level = 901;
    for (int k = 0; k < layers; ++k)
      for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
          s.pieza.emplace_back(i == 0 && j == 0 ? "Hierba2_23Azul" : "CanalCruz");
          s.positionx.push_back(geometry::kFirstCell7 + geometry::kCell * i);
          s.positiony.push_back(geometry::rootY(k));
          s.positionz.push_back(geometry::kFirstCell7 + geometry::kCell * j);
          s.fijo.emplace_back("N");
        }
    const auto bytes = writeLevelFile(s);
    std::ofstream(dir / "gm901.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    shared::ControladorJuego::nivelActual = 901;
    e.loadSceneNow("Levely5_7x7");
    e.runFrames(600);  // ten seconds: the whole board is full
  }
  ~FullBoard() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  int fed() const {
    int n = 0;
    for (auto* b : e.findObjectsOfType<AguasControl>()) n += b->hayOrigen != 0;
    return n;
  }
};

void BM_FullBoardFrame(benchmark::State& state) {
  FullBoard b;
  for (auto _ : state) b.e.frame();
  state.counters["fed_pieces"] = b.fed();
  state.counters["objects"] = static_cast<double>(b.e.objectCount());
}
BENCHMARK(BM_FullBoardFrame)->Unit(benchmark::kMicrosecond);

// Two stacked layers: the cascades at the upper layer's edges and over every
// gap probe up to six depths; at rest nothing below them changes.
void BM_StackedBoardFrame(benchmark::State& state) {
  FullBoard b(2);
  for (auto _ : state) b.e.frame();
  state.counters["fed_pieces"] = b.fed();
  state.counters["objects"] = static_cast<double>(b.e.objectCount());
}
BENCHMARK(BM_StackedBoardFrame)->Unit(benchmark::kMicrosecond);

// The busiest frames: a middle piece lifted (the network downstream empties,
// pieces refill from their other sides) and put back (it all fills again).
void BM_FullBoardLiftAndDrop(benchmark::State& state) {
  FullBoard b;
  engine::GameObject* middle = nullptr;
  for (auto* g : b.e.findObjectsWithTag("Pieza"))
    if (std::abs(g->transform()->position().x) < 1 && std::abs(g->transform()->position().z) < 1) middle = g;
  engine::GameObject* esferas = middle->transform()->findDeep("esferas")->gameObject();
  for (auto _ : state) {
    esferas->setActive(false);
    b.e.runFrames(5);
    esferas->setActive(true);
    b.e.runFrames(55);
  }
  state.counters["frames_per_iteration"] = 60;
  state.counters["fed_pieces"] = b.fed();
}
BENCHMARK(BM_FullBoardLiftAndDrop)->Unit(benchmark::kMillisecond);

}  // namespace
