// What `fontanal check-levels` spends on one level: the three proofs of a
// starter level (20 s of the level board, the solution board until it
// completes, the par moves replayed as drags until it completes) on one
// engine that stays set up, as a worker of the command keeps it. Counters
// split the time between the checks. The 550 levels' solution proofs should
// stay under 30 s on 2 cores, about 0.1 s each.
#include <benchmark/benchmark.h>

#include <string>

#include "app/check_levels.h"
#include "engine/files.h"

namespace {

using namespace fontanal::app;

const std::map<int, CatalogueEntry>& starterCatalogue() {
  static const std::map<int, CatalogueEntry> c = [] {
    std::string why;
    const auto text = fontanal::engine::files::readText(FONTANAL_SOURCE_DIR "/tests/app/starter_catalogue.json");
    auto parsed = text ? readCatalogue(*text, why) : std::nullopt;
    return parsed ? *parsed : std::map<int, CatalogueEntry>{};
  }();
  return c;
}

void proveLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const auto& catalogue = starterCatalogue();
  const auto it = catalogue.find(level);
  if (it == catalogue.end()) {
    state.SkipWithError("no catalogue entry for the level");
    return;
  }
  LevelProver prover;
  double a = 0, b = 0, c = 0;
  for (auto _ : state) {
    const LevelProof p = prover.prove(level, &it->second);
    if (!p.ok) {
      state.SkipWithError(p.line().c_str());
      return;
    }
    a += p.a;
    b += p.b;
    c += p.c;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["a_ms"] = 1e3 * a / n;
  state.counters["b_ms"] = 1e3 * b / n;
  state.counters["c_ms"] = 1e3 * c / n;
}
BENCHMARK(proveLevel)->Arg(1)->Arg(8)->Arg(251)->Arg(351)->Unit(benchmark::kMillisecond);

}  // namespace
