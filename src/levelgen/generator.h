#pragma once
// The pack generator: grows a solved board from a pack's rules, scrambles it
// by moves a player could make (so the solved board stays reachable), and
// keeps the level only when the solver's par fits the pack and every quality
// gate passes. Everything follows from one seed per candidate through our own
// generator of numbers, so the same seeds give the same levels on any library.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "levelgen/board.h"
#include "levelgen/packs.h"
#include "levelgen/solver.h"

namespace fontanal::levelgen {

// splitmix64: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  int below(int n);             // 0 .. n-1 (0 when n <= 0)
  int between(int lo, int hi);  // lo .. hi inclusive
  double unit();                // [0, 1)
  bool chance(double p) { return unit() < p; }

 private:
  std::uint64_t state_;
};

std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b);

// How many candidates each gate turned away, in the order they are tried.
struct GateCounts {
  std::uint64_t candidates = 0;
  std::uint64_t notBuilt = 0;           // the pack's rules found no room for the network
  std::uint64_t strayContact = 0;       // an open side meets a piece it was not grown to feed
  std::uint64_t solvedNotComplete = 0;  // the grown board does not complete in the model
  std::uint64_t ambiguous = 0;          // the model calls the solved or the start board ambiguous
  std::uint64_t startComplete = 0;      // complete before any move
  std::uint64_t startPartlyFull = 0;    // a target full before any move (outside pass-through levels)
  std::uint64_t unsolved = 0;           // no solution within the pack's largest par
  std::uint64_t unproven = 0;           // too big to prove the par within the search budget
  std::uint64_t belowMinPar = 0;
  std::uint64_t ambiguousOnPath = 0;
  std::uint64_t tooManySolutions = 0;
  std::uint64_t unusedPiece = 0;  // a piece no par solution needs (outside decoy packs)
  std::uint64_t duplicate = 0;    // same as an earlier level up to a turn or a mirror
  std::uint64_t lacksIdea = 0;    // does not show the pack's own idea where the pack wants it
  std::uint64_t accepted = 0;
  std::uint64_t relaxed = 0;  // levels made with a gentler knob after many refusals

  GateCounts& operator+=(const GateCounts& o);
};

struct GeneratedLevel {
  int level = 0;  // 1..550
  int part = 1;
  Board start;   // the level board ("gm" + N)
  Board solved;  // the board the par moves reach ("so" + N)
  Board grown;   // the solved board the level was grown as
  Solution solution;
  double score = 0;
  std::vector<int> colours;
  int movable = 0;
  int targets = 0;
  int decoys = 0;
  std::vector<std::string> ideas;
  std::uint64_t seed = 0;  // the candidate seed that made it
  double knob = 0;         // the difficulty knob it was grown with
};

// Canonical keys of levels already made, up to the eight turns and mirrors.
class SeenBoards {
 public:
  bool contains(const Board& b) const { return keys_.count(canonicalKey(b)) != 0; }
  void add(const Board& b) { keys_.insert(canonicalKey(b)); }
  static std::string canonicalKey(const Board& b);

 private:
  std::set<std::string> keys_;
};

// A board turned a quarter turn `turns` times (side k becomes side k + 1)
// and then mirrored across x (sides 1 and 3 swap) when `mirror`; piece names
// are rewritten to match, even where no such template exists (keys only).
Board transformBoard(const Board& b, int turns, bool mirror);
std::string transformName(const std::string& name, int turns, bool mirror);

struct PackResult {
  std::vector<GeneratedLevel> levels;  // 50, in play order
  GateCounts gates;
};

// One pack's fifty levels, numbered 50 * (part - 1) + 1 onward and ordered by
// score in a sawtooth. `seen` holds earlier packs' boards and gains this pack's.
PackResult generatePack(const PackRules& rules, std::uint64_t seed, SeenBoards& seen);

// One candidate: the whole road from seed to gates (exposed for tests).
// Returns true and fills `out` when every gate passes.
// Side-limited targets and pools go into levels only once the game's own
// catalogue has them (the model may know names the game cannot build yet).
void allowSideLimitedTargets(bool inGame);

// With `needSignature`, a level without the pack's own idea is turned away.
bool makeCandidate(const PackRules& rules, double knob, std::uint64_t seed, const SeenBoards& seen, GateCounts& gates,
                   GeneratedLevel& out, bool needSignature = false);

// The order of a pack's levels by score: panel p (ten levels) rises, starts
// below the previous panel's end but above its start. Returns indices into
// `scores`, play order.
std::vector<std::size_t> sawtoothOrder(const std::vector<double>& scores);

// A few plain facts of the names the generator uses, for its own checks
// (the water model stays the judge).
struct Shape {
  unsigned open = 0;    // bit k set: side k open (k = 1..4)
  bool centre = false;  // takes a fall into its centre
  bool fountain = false;
  bool target = false;
  int colour = 0;
};
Shape shapeOf(const std::string& name);

}  // namespace fontanal::levelgen
