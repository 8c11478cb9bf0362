/*
 * Generates level packs, writes them as files, proves them in the game and records them in a
 * catalogue. levelsTool grows the packs in turn with one shared SeenBoards, writes the JSON
 * sources and packaged levels, runs proveInGame on them and writes the catalogue last. That order
 * matters: the proof needs the level files under the output folder, and it may reorder the moves
 * in `results` that entryOf then stores. A run for one part keeps the other packs' entries from
 * the old catalogue. Usage errors return 2; failures in generating, writing or proving return 1.
 */
#include "app/levels_tool.h"

#include <cstdlib>
#include <numeric>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "app/check_levels.h"
#include "content/templates/templates.h"
#include "core/nrbf_writer.h"
#include "core/save_json.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "levelgen/generator.h"
#include "levelgen/level_io.h"
#include "levelgen/model.h"
#include "levelgen/packs.h"

namespace fontanal::app {

namespace fs = std::filesystem;
namespace files = engine::files;
using namespace fontanal::levelgen;
using ojson = nlohmann::ordered_json;

namespace {

int usageError(std::ostream& err, const std::string& why) {
  err << "fontanal: " << why << "\n"
      << "usage: fontanal levels generate [--part P] [--seed S] [--out DIR]\n";
  return 2;
}

// Accepts a string only when the whole of it is a number that fits T: "12x" stops at the x, so
// r.ptr falls short of the end, and an empty string sets r.ec.
template <class T>
bool number(const std::string& s, T& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Writes a source and its packaged file, the latter encoded from the source's
// own text exactly as `level encode` does.
bool writeLevel(const fs::path& root, const std::string& stem, const Board& b, int level, std::string& why) {
  const std::string text = saveToJson(saveFromBoard(b, level)) + "\n";
  if (!files::writeAtomic(root / "levels" / (stem + ".json"), text, &why)) return false;
  // Parsing the text back means a source that saveFromJson refuses stops the run here, with the
  // .json written but no .bytes made from it.
  const SaveFromJson back = saveFromJson(text);
  if (!back) {
    why = stem + ": " + back.error;
    return false;
  }
  return files::writeAtomic(root / "assets" / "levels" / (stem + ".bytes"), writeLevelFile(*back.save), &why);
}

// ordered_json keeps keys in the order they are inserted, so the order of these lines is the order
// of the fields in the catalogue.
ojson entryOf(const GeneratedLevel& l) {
  ojson e;
  e["level"] = l.level;
  e["part"] = l.part;
  e["size"] = l.start.size;
  e["colours"] = l.colours;
  e["movable"] = l.movable;
  e["targets"] = l.targets;
  e["par"] = l.solution.par;
  ojson moves = ojson::array();
  // Cells become x, z pairs. Braces led by a string make a JSON object and the inner number pairs
  // make arrays, giving {"from":[x,z],"to":[x,z]}.
  for (const Move& m : l.solution.moves)
    moves.push_back(
        {{"from", {l.start.cellX(m.from), l.start.cellZ(m.from)}}, {"to", {l.start.cellX(m.to), l.start.cellZ(m.to)}}});
  e["moves"] = moves;
  e["solutionsAtPar"] = l.solution.solutionsAtPar;
  e["solutionsAtParPlus1"] = l.solution.solutionsAtParPlus1;
  // Rounds to three decimals: 0.12345 becomes 123.45, then 123, then 0.123.
  e["score"] = std::round(l.score * 1000.0) / 1000.0;
  e["ideas"] = l.ideas;
  e["seed"] = l.seed;
  e["solverNodes"] = l.solution.nodes;
  e["countsExact"] = l.solution.countsComplete;
  e["decoys"] = l.decoys;
  return e;
}

// Builds in memory the entry the prover replays, since the catalogue is not written until the
// proof has passed. Level, par and moves are filled in; the moves are copied, so a changed order
// needs a new entry.
CatalogueEntry proofEntry(const GeneratedLevel& l) {
  CatalogueEntry c;
  c.level = l.level;
  c.par = l.solution.par;
  for (const Move& m : l.solution.moves)
    c.moves.push_back({l.start.cellX(m.from), l.start.cellZ(m.from), l.start.cellX(m.to), l.start.cellZ(m.to)});
  return c;
}

// The same moves in another order, when every one is legal where it comes,
// the board stays incomplete until the last, and the last reaches the same
// solved board.
bool sameMovesReorder(const GeneratedLevel& l, const std::vector<Move>& order) {
  Board b = l.start;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto legal = legalMoves(b);
    if (std::find(legal.begin(), legal.end(), order[i]) == legal.end()) return false;
    b = apply(b, order[i]);
    const WaterResult w = simulate(b);
    // Both sides must agree: a board complete before the last move is refused, and so is one still
    // incomplete after it.
    if (w.ambiguous || w.complete() != (i + 1 == order.size())) return false;
  }
  return b == l.solved;
}

// Proves every level with the game itself, as check-levels does. Where the
// par list, dragged in its order, leaves the level incomplete in the game
// though the model completes it (the water can depend on the order pieces
// arrive in), the first other order of the same moves the game completes is
// listed instead; each such level is named. Any other failure fails the run.
bool proveInGame(const fs::path& root, std::map<int, PackResult>& results, std::ostream& out, std::ostream& err,
                 int& reordered) {
  const char* old = std::getenv("FONTANAL_ASSETS");
  // Copied because setenv may invalidate the text getenv points to; afterwards `old` serves just
  // to tell unset from set.
  const std::string kept = old ? old : "";
  ::setenv("FONTANAL_ASSETS", (root / "assets").c_str(), 1);
  bool ok = true;
  {
    // Lives in its own block, so the prover is built after FONTANAL_ASSETS points at the new files
    // and is gone before the old value returns.
    LevelProver prover;
    for (auto& [part, res] : results)
      for (GeneratedLevel& l : res.levels) {
        CatalogueEntry entry = proofEntry(l);
        LevelProof p = prover.prove(l.level, &entry);
        if (p.ok) continue;
        const std::string first = p.line();
        bool mended = false;
        std::vector<std::size_t> idx(l.solution.moves.size());
        std::iota(idx.begin(), idx.end(), 0);
        // idx starts sorted, and next_permutation steps before the first try, so the order that
        // has just failed is not repeated. It returns false after the last order: three moves give
        // five others to try.
        while (!mended && std::next_permutation(idx.begin(), idx.end())) {
          std::vector<Move> order;
          for (std::size_t i : idx) order.push_back(l.solution.moves[i]);
          // The model sifts the orders first, so the game replays just those that are legal and
          // end on the same solved board.
          if (!sameMovesReorder(l, order)) continue;
          // A copy carries the trial order; l keeps its own moves until the game has completed the
          // new one.
          GeneratedLevel tried = l;
          tried.solution.moves = order;
          CatalogueEntry e2 = proofEntry(tried);
          if (prover.prove(l.level, &e2).ok) {
            // l refers into `results`, so this order is what the catalogue will list.
            l.solution.moves = order;
            mended = true;
          }
        }
        if (mended) {
          ++reordered;
          out << "level " << l.level << ": the game completes its par moves only in another order; listed so (" << first
              << ")\n";
        } else {
          // No early return, so one run names all the levels that fail.
          ok = false;
          err << "fontanal: the game does not prove " << first << "\n";
        }
      }
  }
  if (old)
    ::setenv("FONTANAL_ASSETS", kept.c_str(), 1);
  else
    ::unsetenv("FONTANAL_ASSETS");
  return ok;
}

// Takes its own copy to sort, leaving the caller's order alone. An even count averages the middle
// two: {4, 1, 3, 2} gives 2.5. Empty input gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void printGates(std::ostream& out, const GateCounts& g) {
  out << "  candidates " << g.candidates << ", accepted " << g.accepted << "; refused: no room " << g.notBuilt
      << ", stray contact " << g.strayContact << ", solved board incomplete " << g.solvedNotComplete << ", ambiguous "
      << g.ambiguous << ", complete at start " << g.startComplete << ", a target full at start " << g.startPartlyFull
      << ", no solution within par " << g.unsolved << ", par not provable in budget " << g.unproven
      << ", below the pack's par " << g.belowMinPar << ", ambiguous on the par path " << g.ambiguousOnPath
      << ", too many solutions " << g.tooManySolutions << ", unused piece " << g.unusedPiece << ", duplicate "
      << g.duplicate << ", lacks the pack's idea " << g.lacksIdea << "; knob relaxed " << g.relaxed << "\n";
}

void printPack(std::ostream& out, const PackRules& r, const PackResult& res, double previousMedian, bool hasPrevious) {
  std::vector<double> pars, scores;
  int stacks = 0, falls = 0, decoys = 0, maxColours = 0, minColours = 9;
  for (const auto& l : res.levels) {
    pars.push_back(l.solution.par);
    scores.push_back(l.score);
    auto has = [&](const char* idea) { return std::find(l.ideas.begin(), l.ideas.end(), idea) != l.ideas.end(); };
    // The bool from has counts as 0 or 1. The percentages below use whole-number division, so 1
    // level in 3 prints as 33%.
    stacks += has("stacks");
    falls += has("falls");
    decoys += has("decoys");
    maxColours = std::max(maxColours, static_cast<int>(l.colours.size()));
    minColours = std::min(minColours, static_cast<int>(l.colours.size()));
  }
  const int n = static_cast<int>(res.levels.size());
  char line[400];
  std::snprintf(line, sizeof line,
                "pack %d %s: par %g/%g/%g (min/median/max), score %.2f..%.2f (median %.2f), colours %d..%d, "
                "stacks %d%%, falls %d%%, decoys %d%%",
                r.part, r.title.c_str(), *std::min_element(pars.begin(), pars.end()), median(pars),
                *std::max_element(pars.begin(), pars.end()), *std::min_element(scores.begin(), scores.end()),
                *std::max_element(scores.begin(), scores.end()), median(scores), minColours, maxColours,
                100 * stacks / n, 100 * falls / n, 100 * decoys / n);
  out << line << "\n";
  if (hasPrevious) {
    int above = 0;
    // A score equal to the median counts as above. With 0.5, 0.7 and 0.9 against 0.7, above is 2
    // and the line reports 1 of 3.
    for (int i = 0; i < std::min(3, n); ++i) above += res.levels[static_cast<std::size_t>(i)].score >= previousMedian;
    out << "  first three levels below the previous pack's median (" << previousMedian << "): " << 3 - above
        << " of 3\n";
  }
  printGates(out, res.gates);
  // Shows this pack's report before the next one is grown.
  out.flush();
}

}  // namespace

int levelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // args[0] is "levels".
  if (args.size() < 2 || args[1] != "generate")
    return usageError(err, args.size() < 2 ? "levels needs a command" : "unknown levels command '" + args[1] + "'");
  // 0 stands for all packs; the option itself accepts 1 to 11.
  int onlyPart = 0;
  std::uint64_t seed = kShippedLevelSeed;
  fs::path root = ".";
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options come in pairs, so the value is checked before the name: a last word without one is
    // reported as needing a value, even when the option is unknown.
    if (i + 1 >= args.size()) return usageError(err, a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--part") {
      if (!number(v, onlyPart) || onlyPart < 1 || onlyPart > 11)
        return usageError(err, "--part takes 1..11, not '" + v + "'");
    } else if (a == "--seed") {
      if (!number(v, seed)) return usageError(err, "--seed takes a whole number, not '" + v + "'");
    } else if (a == "--out") {
      root = v;
    } else {
      return usageError(err, "unknown option '" + a + "'");
    }
  }
  std::error_code ec;
  fs::create_directories(root / "levels", ec);
  fs::create_directories(root / "assets" / "levels", ec);

  const auto t0 = std::chrono::steady_clock::now();
  {
    // Only names the game can build go into levels.
    engine::Engine e;
    content::registerTemplates(e);
    // Set before the first generatePack call, and true only if both names are registered.
    allowSideLimitedTargets(e.hasTemplate("CuFuenteL1Col1") && e.hasTemplate("CubFuenteGL1Col1"));
  }
  const auto& packs = packRules();
  // Packs on the same board are kept apart from each other, so one pack
  // alone is grown after the earlier packs of its size, exactly as in a
  // whole run (those are grown again but not written).
  SeenBoards seen;
  std::map<int, PackResult> results;
  std::map<int, double> medians;
  for (const PackRules& r : packs) {
    // Relies on packRules listing parts in ascending order; a later pack has no bearing on the one
    // asked for.
    if (onlyPart && r.part > onlyPart) break;
    if (onlyPart && r.part != onlyPart && r.size != packOf(onlyPart).size) continue;
    PackResult res;
    try {
      res = generatePack(r, seed, seen);
    } catch (const std::exception& ex) {
      err << "fontanal: " << ex.what() << "\n";
      return 1;
    }
    std::vector<double> scores;
    for (const auto& l : res.levels) scores.push_back(l.score);
    medians[r.part] = median(scores);
    if (!onlyPart || r.part == onlyPart) {
      // With --part, the preceding pack has a median only if it shares the board size and was
      // grown too; otherwise the comparison is left out.
      const bool prev = medians.count(r.part - 1) != 0;
      printPack(out, r, res, prev ? medians[r.part - 1] : 0, prev);
      // Moves res away, so its scores and report have to be taken first.
      results[r.part] = std::move(res);
    }
  }

  std::string why;
  for (const auto& [part, res] : results)
    for (const auto& l : res.levels) {
      const std::string n = std::to_string(l.level);
      if (!writeLevel(root, "gm" + n, l.start, l.level, why) || !writeLevel(root, "so" + n, l.solved, l.level, why)) {
        err << "fontanal: " << why << "\n";
        return 1;
      }
      // Level 1's start board is also written under the bare stem "gm", with level number 0 and no
      // solved partner.
      if (l.level == 1 && !writeLevel(root, "gm", l.start, 0, why)) {
        err << "fontanal: " << why << "\n";
        return 1;
      }
    }

  int reordered = 0;
  // A failed proof ends the run before the catalogue is touched, though the level files are
  // already written.
  if (!proveInGame(root, results, out, err, reordered)) return 1;

  // The catalogue keeps the entries of packs not made this time.
  const fs::path catPath = root / "assets" / "levels" / "catalogue.json";
  std::map<int, ojson> entries;
  if (onlyPart)
    if (auto text = files::readText(catPath)) {
      // With exceptions turned off, text that is not JSON comes back as discarded, and the
      // catalogue is then built from this run's pack alone.
      const ojson old = ojson::parse(*text, nullptr, false);
      if (!old.is_discarded() && old.contains("levels"))
        for (const auto& e : old["levels"]) entries[e.value("level", 0)] = e;
    }
  for (const auto& [part, res] : results)
    for (const auto& l : res.levels) entries[l.level] = entryOf(l);
  // The outer object is put together by hand to give one entry per line; the map's keys keep them
  // in level order.
  std::string cat = "{\"version\":1,\"levels\":[\n";
  bool firstEntry = true;
  for (const auto& [n, e] : entries) {
    if (!firstEntry) cat += ",\n";
    cat += e.dump();
    firstEntry = false;
  }
  cat += "\n]}\n";
  if (!files::writeAtomic(catPath, cat, &why)) {
    err << "fontanal: " << why << "\n";
    return 1;
  }
  GateCounts all;
  // Packs regrown just to fill `seen` are not in results, so their counts stay out of the total.
  for (const auto& [part, res] : results) all += res.gates;
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  out << "all packs made:\n";
  printGates(out, all);
  char line[120];
  std::snprintf(line, sizeof line, "%zu levels in %.1f s, proven in the game; %d par lists reordered for it\n",
                entries.size(), secs, reordered);
  out << line;
  return 0;
}

}  // namespace fontanal::app
