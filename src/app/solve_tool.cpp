/*
 * Solves one level file and prints the result as text or as a JSON object. The file is read into a
 * save and turned into a board; the water is simulated once on the start board for its target
 * count and ambiguity, then the solver searches from that same board within the limits. The exit
 * code is 0 when solved, 1 when the file cannot be read or no solution was found, and 2 for bad
 * arguments.
 */
#include "app/solve_tool.h"

#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "levelgen/level_io.h"
#include "levelgen/model.h"
#include "levelgen/score.h"
#include "levelgen/solver.h"

namespace fontanal::app {

namespace {

int usageError(std::ostream& err, const std::string& why) {
  err << "fontanal: " << why << "\n"
      << "usage: fontanal solve FILE [--max-depth N] [--max-nodes N] [--json]\n";
  return 2;
}

// Takes a whole number from 0 up. The empty string needs its own test, since strtoll would leave
// end on its terminating zero as if all had been read. A number too large for long long comes back
// as the largest one and passes.
bool number(const std::string& s, long long& v) {
  char* end = nullptr;
  v = std::strtoll(s.c_str(), &end, 10);
  return !s.empty() && end && *end == 0 && v >= 0;
}

// Goes through int because to_string on a float would print "3.000000" where "3" is wanted.
std::string cell(const levelgen::Board& b, levelgen::CellPos p) {
  auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
  return "(" + n(b.cellX(p)) + "," + n(b.cellZ(p)) + ")";
}

}  // namespace

int solveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // args[0] is "solve".
  std::string file;
  levelgen::SolveLimits limits;
  bool json = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    long long v = 0;
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--max-depth" || args[i] == "--max-nodes") {
      if (i + 1 >= args.size() || !number(args[i + 1], v)) return usageError(err, args[i] + " needs a number");
      // Capped at 64 before the cast: 5000000000 becomes 64 instead of being cut down to fit an
      // int.
      if (args[i] == "--max-depth")
        limits.maxDepth = static_cast<int>(std::min(v, 64LL));
      else
        limits.maxNodes = static_cast<std::uint64_t>(v);
      ++i;
    } else if (file.empty()) {
      file = args[i];
    } else {
      return usageError(err, "solve takes one file");
    }
  }
  if (file.empty()) return usageError(err, "solve needs a file");
  std::string why;
  const auto save = levelgen::readLevel(file, &why);
  if (!save) {
    err << "fontanal: " << why << "\n";
    return 1;
  }
  const levelgen::BoardFromSave b = levelgen::boardFromSave(*save);
  // These go to the error stream, so --json output stays a single parseable object; the solve goes
  // on with the rest of the board.
  for (const std::string& p : b.problems) err << "fontanal: " << file << ": " << p << " (left out)\n";
  const levelgen::WaterResult start = levelgen::simulate(b.board);
  const auto t0 = std::chrono::steady_clock::now();
  const levelgen::Solution s = levelgen::solve(b.board, limits);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (json) {
    // The fields of a catalogue entry, by the same names.
    nlohmann::json j;
    j["size"] = b.board.size;
    j["targets"] = start.requiredFuentes;
    j["par"] = s.solved ? s.par : -1;
    // Set to an array first, so an empty move list prints as [] rather than null.
    j["moves"] = nlohmann::json::array();
    for (const levelgen::Move& m : s.moves)
      j["moves"].push_back(
          {{"from", {static_cast<int>(b.board.cellX(m.from)), static_cast<int>(b.board.cellZ(m.from))}},
           {"to", {static_cast<int>(b.board.cellX(m.to)), static_cast<int>(b.board.cellZ(m.to))}}});
    j["solutionsAtPar"] = s.solutionsAtPar;
    j["solutionsAtParPlus1"] = s.solutionsAtParPlus1;
    j["countsComplete"] = s.countsComplete;
    j["score"] = levelgen::score(b.board, s);
    j["solverNodes"] = s.nodes;
    // Joins in one flag what the text output gives as two warnings, one for the start board and
    // one for the par path.
    j["ambiguous"] = start.ambiguous || s.ambiguousOnPath;
    out << j.dump() << "\n";
    // An unsolved board still gets its object, with par -1; the exit code tells the two apart as
    // well.
    return s.solved ? 0 : 1;
  }
  if (start.ambiguous) out << "warning: the start board is ambiguous: " << start.why << "\n";
  out << "board " << b.board.size << "x" << b.board.size << ", targets " << start.requiredFuentes << "\n";
  if (!s.solved) {
    out << "no solution within limits (" << limits.maxDepth << " moves, " << s.nodes << " boards visited)\n";
    return 1;
  }
  out << "par " << s.par << "\n";
  for (std::size_t i = 0; i < s.moves.size(); ++i)
    out << "move " << i + 1 << ": " << cell(b.board, s.moves[i].from) << " -> " << cell(b.board, s.moves[i].to) << "\n";
  out << "solutions at par " << s.solutionsAtPar << ", at par+1 " << s.solutionsAtParPlus1
      << (s.countsComplete ? "" : " (counts cut short by the limits)") << "\n";
  out << "score " << levelgen::score(b.board, s) << "\n";
  // The time covers the solver call alone, not reading or simulating; adding 0.5 before the cut
  // rounds it, so 12.6 prints as 13.
  out << "boards visited " << s.nodes << " in " << static_cast<long long>(ms + 0.5) << " ms\n";
  if (s.ambiguousOnPath) out << "warning: a board on the par path is ambiguous\n";
  return 0;
}

}  // namespace fontanal::app
