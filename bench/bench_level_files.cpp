// Level files in memory: the shipped boards and solutions read (and written
// back) over and over, 1,100 files an iteration, as many as the full set of
// 550 levels with their solutions.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"

namespace {

using namespace fontanal;
using Bytes = std::vector<std::uint8_t>;

std::vector<Bytes> shippedFiles() {
  std::vector<Bytes> files;
  const auto dir = std::filesystem::path(FONTANAL_SOURCE_DIR) / "assets" / "levels";
  for (const auto& f : std::filesystem::directory_iterator(dir))
    if (f.path().extension() == ".bytes") {
      std::ifstream in(f.path(), std::ios::binary);
      files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  return files;
}

constexpr int kFiles = 1100;

void BM_ReadLevelFiles(benchmark::State& state) {
  const auto files = shippedFiles();
  if (files.empty()) return state.SkipWithError("no level files");
  for (auto _ : state)
    for (int i = 0; i < kFiles; ++i) {
      auto r = readLevelFile(files[static_cast<std::size_t>(i) % files.size()]);
      benchmark::DoNotOptimize(r);
    }
  state.counters["files"] = benchmark::Counter(double(state.iterations()) * kFiles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadLevelFiles)->Unit(benchmark::kMillisecond);

void BM_ReadWriteLevelFiles(benchmark::State& state) {
  const auto files = shippedFiles();
  if (files.empty()) return state.SkipWithError("no level files");
  for (auto _ : state)
    for (int i = 0; i < kFiles; ++i) {
      auto r = readLevelFile(files[static_cast<std::size_t>(i) % files.size()]);
      auto b = writeLevelFile(*r.save);
      benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_ReadWriteLevelFiles)->Unit(benchmark::kMillisecond);

}  // namespace
