// The level tools: one water simulation of a full 7x7 board, and the solver
// on every shipped level (full solve with counts, and the hint's first move).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "levelgen/level_io.h"
#include "levelgen/model.h"
#include "levelgen/solver.h"

namespace {

using namespace fontanal::levelgen;

std::vector<std::pair<std::string, Board>> shippedLevels() {
  std::vector<std::pair<std::string, Board>> out;
  const std::filesystem::path dir = std::filesystem::path(FONTANAL_SOURCE_DIR) / "levels";
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string f = e.path().filename().string();
    if (f.rfind("gm", 0) != 0 || e.path().extension() != ".json") continue;
    if (auto s = readLevel(e.path().string())) out.emplace_back(f, boardFromSave(*s).board);
  }
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
  return out;
}

// Every cell of a 7x7 board holds water pieces: rows of crosses fed from
// fountains of two colours along one edge, pools between.
Board fullBoard() {
  Board b(7);
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 7; ++col) {
      auto& s = b.at({col, row});
      if (col == 0)
        s.push_back({row % 2 ? "Hierba1_3Azul" : "Hierba1_3Rojo", "Y"});
      else if (col % 3 == 0)
        s.push_back({row % 2 ? "CubFuenteG1Col1" : "CubFuenteG1Col4", "N"});
      else
        s.push_back({row % 2 ? "CanalCruz" : "CanalRecto13", "N"});
    }
  return b;
}

void BM_SimulateFull7x7(benchmark::State& state) {
  const Board b = fullBoard();
  for (auto _ : state) benchmark::DoNotOptimize(simulate(b));
}
BENCHMARK(BM_SimulateFull7x7);

void BM_SolveShipped(benchmark::State& state) {
  static const auto levels = shippedLevels();
  const auto& [name, board] = levels[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(name);
  Solution s;
  for (auto _ : state) s = solve(board);
  state.counters["par"] = s.par;
  state.counters["nodes"] = static_cast<double>(s.nodes);
}
BENCHMARK(BM_SolveShipped)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_NextMoveShipped(benchmark::State& state) {
  static const auto levels = shippedLevels();
  const auto& [name, board] = levels[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(name);
  SolveLimits l;
  l.countSolutions = false;
  Solution s;
  for (auto _ : state) s = solve(board, l);
  state.counters["par"] = s.par;
  state.counters["nodes"] = static_cast<double>(s.nodes);
}
BENCHMARK(BM_NextMoveShipped)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

}  // namespace
