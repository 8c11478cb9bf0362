// The hint's solver from the start board of every shipped level: one
// benchmark per level, and one that runs them all and reports the slowest
// and the median answer (milliseconds), the figures a frame's budget is
// measured against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "levelgen/level_io.h"
#include "levelgen/solver.h"
#include "play/hint_giver.h"

namespace {

using namespace fontanal;

struct Shipped {
  int level;
  levelgen::Board board;
};

const std::vector<Shipped>& shipped() {
  static const std::vector<Shipped> all = [] {
    std::vector<Shipped> v;
    const std::filesystem::path dir = std::filesystem::path(FONTANAL_SOURCE_DIR) / "assets" / "levels";
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
      const std::string stem = f.path().stem().string();
      // "gm.bytes" is level 0 (level 1's board again); only numbered boards count.
      if (stem.size() < 3 || stem.rfind("gm", 0) != 0 || f.path().extension() != ".bytes") continue;
      auto save = levelgen::readLevel(f.path().string());
      if (!save) continue;
      auto b = levelgen::boardFromSave(*save);
      if (b.ok()) v.push_back({std::stoi(stem.substr(2)), b.board});
    }
    std::sort(v.begin(), v.end(), [](const Shipped& a, const Shipped& b) { return a.level < b.level; });
    return v;
  }();
  return all;
}

// The limits the game's hint uses.
levelgen::SolveLimits hintLimits() { return HintGiver{}.limits; }

void BM_HintAllShippedLevels(benchmark::State& state) {
  const auto limits = hintLimits();
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    for (const Shipped& s : shipped()) {
      const auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(levelgen::nextMove(s.board, limits));
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["levels"] = static_cast<double>(ms.size());
  if (!ms.empty()) {
    state.counters["max_ms"] = ms.back();
    state.counters["median_ms"] = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
  }
}
BENCHMARK(BM_HintAllShippedLevels)->Unit(benchmark::kMillisecond);

const bool registered = [] {
  for (const Shipped& s : shipped())
    benchmark::RegisterBenchmark(("BM_Hint/level:" + std::to_string(s.level)).c_str(), [b = s.board](
                                                                                           benchmark::State& st) {
      const auto limits = hintLimits();
      for (auto _ : st) benchmark::DoNotOptimize(levelgen::nextMove(b, limits));
    })->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
