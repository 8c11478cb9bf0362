// Reading and writing level files in memory: the 24 packaged boards plus
// generated variants of them, 1,104 files in all. Variants turn and mirror a
// packaged board and add up to 44 pieces on free cells (names taken from the
// packaged files), so piece counts run from a handful to a full 7 x 7 board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/save.h"

namespace {

using namespace fontanal;
using Bytes = std::vector<std::uint8_t>;

// With 24 packaged boards this gives 24 x 45 = 1,080 variants, and the boards themselves bring the
// set to 1,104.
constexpr int kVariantsPerFile = 45;
constexpr std::size_t kMostExtra = 44;

// Every choice is drawn from the caller's rng, so adding, dropping or reordering a draw changes
// this variant and all later ones. `names` must not be empty once a piece is added, since its size
// is the divisor of a remainder.
Save variantOf(const Save& base, const std::vector<std::string>& names, std::mt19937& rng) {
  Save s = base;
  const int turn = static_cast<int>(rng() % 4);
  const bool mirror = rng() % 2 != 0;
  for (std::size_t i = 0; i < s.positionx.size() && i < s.positionz.size(); ++i) {
    float x = s.positionx[i], z = s.positionz[i];
    // Each pass is a quarter turn about the board's centre, (x, z) to (z, -x): (20, 40) becomes
    // (40, -20). The new x waits in nx because z still needs the old one.
    for (int t = 0; t < turn; ++t) {
      const float nx = z;
      z = -x;
      x = nx;
    }
    if (mirror) x = -x;
    s.positionx[i] = x;
    s.positionz[i] = z;
  }
  // Filled after the turn and mirror, so it holds the final cells; stacked pieces share one entry.
  std::set<std::pair<int, int>> used;
  for (std::size_t i = 0; i < s.positionx.size() && i < s.positionz.size(); ++i)
    used.emplace(static_cast<int>(s.positionx[i]), static_cast<int>(s.positionz[i]));
  std::vector<std::pair<int, int>> free;
  // Seven steps per axis, -60 to 60, cover the 49 cells.
  for (int cx = -60; cx <= 60; cx += 20)
    for (int cz = -60; cz <= 60; cz += 20)
      if (!used.contains({cx, cz})) free.emplace_back(cx, cz);
  std::shuffle(free.begin(), free.end(), rng);
  // The draw is 0 to 44, capped by the free cells so resize can only shrink the list. Shuffling
  // first makes the kept front a random choice of cells.
  free.resize(std::min<std::size_t>(free.size(), rng() % (kMostExtra + 1)));
  for (const auto& [cx, cz] : free) {
    // The piece lists run in parallel, so each added piece appends one entry to every list, and to
    // fijo only when the save carries it.
    s.pieza.emplace_back(names[rng() % names.size()]);
    s.positionx.push_back(static_cast<float>(cx));
    // One piece in three sits a level up, at 11.95 instead of 3.95.
    s.positiony.push_back(3.95f + 8.0f * static_cast<float>(rng() % 3 == 0));
    s.positionz.push_back(static_cast<float>(cz));
    if (s.hasFijo) s.fijo.emplace_back(rng() % 4 == 0 ? "Y" : "N");
  }
  s.level = base.level + 1000 * (1 + static_cast<int>(rng() % 9));
  return s;
}

// files[i] and saves[i] describe the same board, and bytes is the total size of one pass over
// files.
struct LevelFileSet {
  std::vector<Bytes> files;
  std::vector<Save> saves;
  std::size_t bytes = 0;

  LevelFileSet() {
    const std::filesystem::path dir = std::filesystem::path(FONTANAL_SOURCE_DIR) / "assets" / "levels";
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().extension() == ".bytes") paths.push_back(entry.path());
    // Directory order is unspecified; sorting ties the fixed seed to the same variants on every
    // run.
    std::sort(paths.begin(), paths.end());
    std::vector<Save> packaged;
    std::set<std::string> nameSet;
    for (const auto& p : paths) {
      std::ifstream in(p, std::ios::binary);
      Bytes b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      LevelFileRead r = readLevelFile(b);
      if (!r) throw std::runtime_error(p.string() + ": " + r.error);
      for (const auto& n : r.save->pieza)
        if (n) nameSet.insert(*n);
      packaged.push_back(*r.save);
      files.push_back(std::move(b));
    }
    if (packaged.empty()) throw std::runtime_error("no packaged level files in " + dir.string());
    const std::vector<std::string> names(nameSet.begin(), nameSet.end());
    std::mt19937 rng(16);
    for (const Save& base : packaged)
      for (int v = 0; v < kVariantsPerFile; ++v) files.push_back(writeLevelFile(variantOf(base, names, rng)));
    // Variants are parsed back too, so the write benchmark starts from saves as the reader
    // produces them.
    for (const Bytes& b : files) {
      bytes += b.size();
      saves.push_back(*readLevelFile(b).save);
    }
  }
};

// Built on the first call, which each benchmark makes before its timed loop, then shared by all
// three.
const LevelFileSet& fileSet() {
  static const LevelFileSet set;
  return set;
}

// Call after the timed loop, when iterations() holds the final count to multiply the per-pass
// totals by.
void counters(benchmark::State& state, const LevelFileSet& set) {
  state.counters["files"] = static_cast<double>(set.files.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * set.files.size()));
}

void BM_LevelFilesRead(benchmark::State& state) {
  const LevelFileSet& set = fileSet();
  for (auto _ : state)
    for (const Bytes& b : set.files) {
      LevelFileRead r = readLevelFile(b);
      benchmark::DoNotOptimize(r);
    }
  counters(state, set);
}
BENCHMARK(BM_LevelFilesRead)->Unit(benchmark::kMicrosecond);

void BM_LevelFilesWrite(benchmark::State& state) {
  const LevelFileSet& set = fileSet();
  for (auto _ : state)
    for (const Save& s : set.saves) {
      Bytes b = writeLevelFile(s);
      benchmark::DoNotOptimize(b);
    }
  // Throughput here is measured in the set's stored file sizes, not in the bytes just written.
  counters(state, set);
}
BENCHMARK(BM_LevelFilesWrite)->Unit(benchmark::kMicrosecond);

// What a designer save round trip costs: each file read and written again.
void BM_LevelFilesReadWrite(benchmark::State& state) {
  const LevelFileSet& set = fileSet();
  for (auto _ : state)
    for (const Bytes& b : set.files) {
      LevelFileRead r = readLevelFile(b);
      Bytes again = writeLevelFile(*r.save);
      benchmark::DoNotOptimize(again);
    }
  // Each file's bytes count once per round trip, though they are both read and written.
  counters(state, set);
}
BENCHMARK(BM_LevelFilesReadWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
