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

// The hint on a level that ships its solution: A* toward the solved board.
void BM_TowardSolutionShipped(benchmark::State& state) {
  static const auto levels = shippedLevels();
  const auto& [name, board] = levels[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(name);
  const std::string so = "so" + name.substr(2);
  const auto goal = readLevel((std::filesystem::path(FONTANAL_SOURCE_DIR) / "levels" / so).string());
  const Board g = boardFromSave(*goal).board;
  Solution s;
  for (auto _ : state) s = solveToward(board, g);
  state.counters["par"] = s.par;
  state.counters["nodes"] = static_cast<double>(s.nodes);
}
BENCHMARK(BM_TowardSolutionShipped)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The 7x7 starter's solved board, scrambled by `state.range(0)` random legal
// moves (fixed seed): how the search grows with the scramble on a big board.
void BM_SolveScrambled7x7(benchmark::State& state) {
  const auto s = readLevel((std::filesystem::path(FONTANAL_SOURCE_DIR) / "levels" / "so351.json").string());
  Board b = boardFromSave(*s).board;
  std::uint64_t x = 12345;
  for (int i = 0; i < state.range(0); ++i) {
    const auto moves = legalMoves(b);
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    b = apply(b, moves[static_cast<std::size_t>((x >> 33) % moves.size())]);
  }
  Solution sol;
  for (auto _ : state) sol = solve(b, {.maxDepth = 12, .maxNodes = 3'000'000});
  state.counters["par"] = sol.par;
  state.counters["nodes"] = static_cast<double>(sol.nodes);
  state.counters["movable"] = 0;
  int movable = 0;
  for (const auto& c : b.cells)
    for (const Piece& p : c) movable += factsOf(p).movable ? 1 : 0;
  state.counters["movable"] = movable;
}
BENCHMARK(BM_SolveScrambled7x7)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
