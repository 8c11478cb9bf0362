/*
 * Makes packs of fifty puzzle levels from a seed. generatePack asks makeCandidate for one board
 * after another; that function grows a solved board with Build, scrambles it with legal moves,
 * solves it again and rejects it at the first gate it fails. SeenBoards carries the accepted
 * boards from level to level, so a candidate's fate depends on those before it. Random choices
 * come from one Rng per candidate, so adding, removing or reordering a draw changes the boards a
 * seed gives. The accepted levels are ordered by score at the end and only then numbered.
 */
#include "levelgen/generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

#include "levelgen/model.h"
#include "levelgen/score.h"

namespace fontanal::levelgen {

// ---------------------------------------------------------------- numbers

std::uint64_t Rng::next() {
  // This is SplitMix64: the state steps by a fixed odd constant, wrapping in unsigned arithmetic,
  // and the rest only scrambles a copy of it. A seed of zero therefore works as well as another.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// For n of zero or less the answer is 0 and no number is drawn, so such a call does not shift
// later draws. The slight bias of the remainder does not matter for the small ranges used here.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

// Both ends are included: between(2, 6) is 2 + below(5), so 2 to 6. An empty or reversed range
// gives lo without a draw.
int Rng::between(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the result is
// at least 0 and stays below 1.
double Rng::unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

// Multiplying only b makes the two arguments play different parts, so swapping them gives another
// seed. generatePack nests the call to fold in first the part and then the slot and attempt.
std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b) {
  Rng r(a ^ (b * 0xD1B54A32D192ED03ull));
  r.next();
  return r.next();
}

// Adds field by field, so a new counter has to be added here as well or it is lost when totals are
// summed.
GateCounts& GateCounts::operator+=(const GateCounts& o) {
  candidates += o.candidates;
  notBuilt += o.notBuilt;
  strayContact += o.strayContact;
  solvedNotComplete += o.solvedNotComplete;
  ambiguous += o.ambiguous;
  startComplete += o.startComplete;
  startPartlyFull += o.startPartlyFull;
  unsolved += o.unsolved;
  belowMinPar += o.belowMinPar;
  unproven += o.unproven;
  ambiguousOnPath += o.ambiguousOnPath;
  tooManySolutions += o.tooManySolutions;
  unusedPiece += o.unusedPiece;
  duplicate += o.duplicate;
  lacksIdea += o.lacksIdea;
  accepted += o.accepted;
  relaxed += o.relaxed;
  return *this;
}

// ---------------------------------------------------------------- names

namespace {

const char* const kColourName[5] = {"", "Azul", "Verde", "Violeta", "Rojo"};

// Side k sits in bit k and bit 0 stays unused: side 1 is 0x02, side 4 is 0x10, and all four
// together are 0x1E.
unsigned bit(int side) { return 1u << side; }

unsigned maskOfDigits(std::string_view d) {
  unsigned m = 0;
  for (char ch : d)
    if (ch >= '1' && ch <= '4') m |= bit(ch - '0');
  return m;
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool contains(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

// Reads the colour 1..4 from either spelling: "CubFuenteG1Col3" gives 3 and "Hierba1_2Azul" gives
// 1. A Spanish colour name counts only beside an underscore. A name with neither spelling gives 0,
// which the contact check treats as colourless.
int colourSuffix(std::string_view name) {
  int c = 0;
  for (int k = 1; k <= 4; ++k)
    if (contains(name, "Col" + std::to_string(k))) c = k;
  for (int k = 1; k <= 4; ++k)
    if (contains(name, kColourName[k]) && contains(name, "_")) c = k;
  return c;
}

// Where the side digits of a name sit: [pos, pos + len). Names with fixed
// sides that do not spell them (the 1-3 pool, the older straights) give
// len 0 and their sides in `implicit`.
struct SideDigits {
  std::size_t pos = 0, len = 0;
  unsigned implicit = 0;
  bool directional = false;  // the order of the sides matters (a waterfall on side 3)
  bool found = false;
};

// Tries digits right after a known prefix, then digits after the first underscore, then the names
// whose sides are fixed at 1 and 3. "CanalGiro41" gives pos 9, len 2; "Hierba1_2Azul" gives pos 8,
// len 1, so the 1 before the underscore is not taken for a side. Reading stops at the first
// character outside 1..4, and a prefix without digits falls through to the later tests.
SideDigits sideDigits(std::string_view name) {
  SideDigits d;
  auto digitsAt = [&](std::size_t pos) {
    std::size_t e = pos;
    while (e < name.size() && name[e] >= '1' && name[e] <= '4') ++e;
    d.pos = pos;
    d.len = e - pos;
    d.found = d.len > 0;
  };
  static const char* const kPrefixes[] = {"CanalRecto",  "BloqueCanal", "CanalGiro",   "CanalT",
                                          "CanalCentro", "CuFuenteL",   "CubFuenteGL", "LadrilloLateral"};
  for (const char* p : kPrefixes)
    if (startsWith(name, p)) {
      digitsAt(std::string_view(p).size());
      if (d.found) return d;
    }
  const auto us = name.find('_');
  if (us != std::string_view::npos) {
    digitsAt(us + 1);
    if (d.found) return d;
  }
  static const char* const kThirteen[] = {"CubFuenteB1",   "RectaCascada13", "Interruptor13", "CanalAntiguo13",
                                          "CanalSalida13", "PilaVieja13",    "PilaViejaA"};
  for (const char* p : kThirteen)
    if (startsWith(name, p)) {
      d.implicit = bit(1) | bit(3);
      d.directional = startsWith(name, "RectaCascada") || startsWith(name, "CanalSalida");
      d.found = true;
      return d;
    }
  return d;
}

// A turn takes 1 to 2, 2 to 3, 3 to 4 and 4 to 1; the mirror then swaps 1 and 3. Turns come before
// the mirror, as in transformBoard, or the names would disagree with the cells they stand on.
int mapSide(int k, int turns, bool mirror) {
  for (int i = 0; i < turns; ++i) k = k % 4 + 1;
  if (mirror && (k == 1 || k == 3)) k = 4 - k;
  return k;
}

}  // namespace

// Rewrites the sides in a name to match a turned or mirrored board; names without sides come back
// unchanged. "Interruptor13" turned once becomes "Interruptor13@24". "RectaCascada13" turned twice
// ends in "@31", keeping its direction, where a piece without direction would end in "@13".
std::string transformName(const std::string& name, int turns, bool mirror) {
  const SideDigits d = sideDigits(name);
  if (!d.found) return name;
  if (d.implicit) {
    // Keys only: "@" then the sides the piece now faces, in its own order.
    std::string out = name + "@";
    for (int k : {1, 3}) out += static_cast<char>('0' + mapSide(k, turns, mirror));
    if (!d.directional) std::sort(out.end() - 2, out.end());
    return out;
  }
  std::string digits;
  for (std::size_t i = 0; i < d.len; ++i)
    digits += static_cast<char>('0' + mapSide(name[d.pos + i] - '0', turns, mirror));
  // Sorting gives equal sides one spelling. It acts even with no turn and no mirror: "CanalGiro41"
  // comes out as "CanalGiro14", so the result serves for comparing and need not be a name that
  // channelName gives.
  std::sort(digits.begin(), digits.end());
  return name.substr(0, d.pos) + digits + name.substr(d.pos + d.len);
}

// Works from the name alone and reports the open sides, a centre inlet, and whether the piece is a
// fountain or a target. The order of the tests matters: CubFuenteGL and CubFuenteB1 also begin
// with CubFuente, whose branch opens all four sides, so they have to be caught first.
Shape shapeOf(const std::string& name) {
  Shape s;
  s.colour = colourSuffix(name);
  const SideDigits d = sideDigits(name);
  unsigned sides = d.implicit;
  if (d.len) sides = maskOfDigits(std::string_view(name).substr(d.pos, d.len));
  const bool fountainName =
      name.find('_') != std::string::npos && (startsWith(name, "Hierba") || startsWith(name, "Tierra") ||
                                              startsWith(name, "Bloque") || startsWith(name, "LadrilloFuente"));
  // The underscore separates fountains from plain blocks of the same family: "Bloque1_2Azul" is a
  // fountain, "BloqueFijo" is not.
  if (fountainName) {
    s.fountain = true;
    s.open = sides;
    return s;
  }
  if (startsWith(name, "CanalCentro")) {
    s.open = sides;
    s.centre = true;
  } else if (startsWith(name, "CanalCruz") || startsWith(name, "Grifo") || startsWith(name, "CanalViejoCruz") ||
             startsWith(name, "PilaSurtidor")) {
    s.open = 0x1E;
  } else if (startsWith(name, "CuFuenteL")) {
    s.open = sides;
    s.target = true;
  } else if (startsWith(name, "CubFuenteGL")) {
    s.open = sides;
    s.centre = true;
    s.target = true;
  } else if (startsWith(name, "CubFuenteB1")) {
    s.open = sides;
    s.centre = true;
    s.target = true;
  } else if (startsWith(name, "CubFuente") || startsWith(name, "CuFuenteT") || startsWith(name, "CubaFuente")) {
    s.open = 0x1E;
    s.centre = true;
    s.target = true;
  } else {
    s.open = sides;  // channels and older straights; blocks have none
  }
  return s;
}

// ---------------------------------------------------------------- symmetry

Board transformBoard(const Board& b, int turns, bool mirror) {
  // Each turn sends (col, row) to (row, n - 1 - col), which carries side 1 onto side 2 just as
  // mapSide does. On a 5x5 board, cell (0, 1) turned once lands on (1, 4). Stacks keep their order
  // from the bottom up.
  Board out(b.size);
  const int n = b.size;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      int cc = c, rr = r;
      for (int i = 0; i < turns; ++i) {
        const int nc = rr, nr = n - 1 - cc;
        cc = nc;
        rr = nr;
      }
      if (mirror) cc = n - 1 - cc;
      auto& dst = out.at({cc, rr});
      for (const Piece& p : b.at({c, r})) dst.push_back({transformName(p.name, turns, mirror), p.code});
    }
  return out;
}

// Writes the board out in all eight turns and mirrors and keeps the smallest string, so boards
// that are the same up to symmetry share a key. The separators keep empty cells and stack heights
// apart. The piece codes are part of the key, so two boards that differ only in which pieces are
// fixed count as different.
std::string SeenBoards::canonicalKey(const Board& b) {
  std::string best;
  for (int m = 0; m < 2; ++m)
    for (int t = 0; t < 4; ++t) {
      const Board x = transformBoard(b, t, m == 1);
      std::string key = std::to_string(x.size) + ":";
      for (const auto& cell : x.cells) {
        for (const Piece& p : cell) key += p.name + "/" + p.code + ",";
        key += ";";
      }
      if (best.empty() || key < best) best = std::move(key);
    }
  return best;
}

// ---------------------------------------------------------------- growing a solved board

namespace {

// Values in Build::owner: kFree for an unused cell, 1..4 for the colour whose route holds it, and
// kDecoy, which lies outside the colours, for a piece on no route.
constexpr int kFree = -1;
// Search budgets, in boards: the exact count first, then the proof that the
// undone scramble is shortest.
constexpr std::uint64_t kFullSearchNodes = 150'000;
constexpr std::uint64_t kProofNodes = 1'200'000;
constexpr int kDecoy = 99;

// The mask is built with bit(): 0x12 is sides 1 and 4, hence "CanalGiro41". grow passes two or
// three sides, which the cases cover; the default is the piece open on all four.
std::string channelName(unsigned mask) {
  switch (mask) {
    case 0x0A:
      return "CanalRecto13";
    case 0x14:
      return "CanalRecto24";
    case 0x06:
      return "CanalGiro12";
    case 0x0C:
      return "CanalGiro23";
    case 0x18:
      return "CanalGiro34";
    case 0x12:
      return "CanalGiro41";
    case 0x0E:
      return "CanalT123";
    case 0x1C:
      return "CanalT234";
    case 0x1A:
      return "CanalT341";
    case 0x16:
      return "CanalT412";
    default:
      return "CanalCruz";
  }
}

// Set while pieces are laid down. makeCandidate reads them for its early signature check and later
// for part of the level's idea tags.
struct Ideas {
  bool falls = false, stacks = false, raised = false, branch = false, chain = false;
  bool taps = false, waterfall = false, switches = false, sideLimited = false, decoys = false;
};

// The solved board while it is being grown, with the notes later steps need: who owns each cell,
// which joins and falls are intended, and which pieces may be made movable. The rules and the Rng
// are held by reference and must outlive it. A failed growth is not undone, so one Build serves
// one candidate.
struct Build {
  const PackRules& r;
  double t;
  Rng& rng;
  bool sideLimitedKnown;
  Board b;
  std::vector<int> owner;
  std::set<std::pair<int, int>> links;                 // same-level joins, unordered
  std::set<std::pair<int, int>> fallLinks;             // from the higher cell to the lower
  std::vector<std::pair<int, int>> movableCandidates;  // (cell, stack index) that may be made movable
  std::vector<std::pair<int, int>> movableSupports;
  Ideas ideas;
  int targets = 0;
  int routeCells = 0;

  Build(const PackRules& rules, double knob, Rng& g, bool sideLimited)
      : r(rules),
        t(knob),
        rng(g),
        sideLimitedKnown(sideLimited),
        b(rules.size),
        owner(static_cast<std::size_t>(rules.size * rules.size), kFree) {}

  int idx(CellPos p) const { return p.row * b.size + p.col; }
  // The owner test is needed beside the empty test: a cell kept for a fork has no piece yet but
  // already has an owner.
  bool free(CellPos p) const {
    return b.inside(p) && owner[static_cast<std::size_t>(idx(p))] == kFree && b.at(p).empty();
  }

  // The smaller index goes first, so a join is found from either end. std::minmax returns
  // references to the two temporaries, so its result has to be used within the same expression.
  void link(CellPos a, CellPos c) { links.insert(std::minmax(idx(a), idx(c))); }

  // Neighbours of `p` holding pieces of anything but `colour`.
  int crowd(CellPos p, int colour) const {
    int n = 0;
    for (int k = 1; k <= 4; ++k) {
      const CellPos q = step(p, k);
      if (b.inside(q) && !b.at(q).empty() && owner[static_cast<std::size_t>(idx(q))] != colour) ++n;
    }
    return n;
  }

  // Blocks under a piece raised `level` levels.
  void supports(CellPos p, int level, bool movableOk) {
    // Blocks go in from the bottom, so k is also the block's index in the stack, and that is what
    // movableSupports records. Fountains and targets pass movableOk as false and keep fixed bases.
    for (int k = 0; k < level; ++k) {
      const bool movable = movableOk && r.movableSupports && rng.chance(0.75);
      b.at(p).push_back({rng.chance(0.5) ? "BloqueFijo" : "BloqueTierraFijo", movable ? "N" : "Y"});
      if (movable) movableSupports.emplace_back(idx(p), k);
    }
  }

  // Collects the kinds that both the pack allows and the entry side can feed, then draws one. A B1
  // pool opens only on sides 1 and 3 and in the centre, so it is left out for entries 2 and 4.
  // Side-limited kinds are skipped for a fall. If nothing fits, as with a pack of B1 alone and
  // entry 2, a G1 pool is used.
  std::string targetName(int colour, int entry) {
    std::vector<std::string> kinds;
    const std::string col = "Col" + std::to_string(colour);
    if (r.targets & kPoolG1) kinds.push_back("CubFuenteG1" + col);
    if (r.targets & kPoolG2) kinds.push_back("CubFuenteG2" + col);
    if ((r.targets & kPoolB1) && (entry == 1 || entry == 3 || entry == 5)) kinds.push_back("CubFuenteB1" + col);
    if (r.targets & kTargetT) kinds.push_back("CuFuenteT" + std::to_string(rng.between(2, 6)) + col);
    if (sideLimitedKnown && entry != 5) {
      if (r.targets & kTargetL) kinds.push_back("CuFuenteL" + std::to_string(entry) + col);
      if (r.targets & kPoolGL) kinds.push_back("CubFuenteGL" + std::to_string(entry) + col);
    }
    if (kinds.empty()) kinds.push_back("CubFuenteG1" + col);
    std::string k = kinds[static_cast<std::size_t>(rng.below(static_cast<int>(kinds.size())))];
    if (startsWith(k, "CuFuenteL") || startsWith(k, "CubFuenteGL")) ideas.sideLimited = true;
    return k;
  }

  // The target is not entered in movableCandidates, so the later choice of liftable pieces never
  // changes its code.
  void placeTarget(CellPos p, int colour, int entry, int level) {
    supports(p, level, false);
    b.at(p).push_back({targetName(colour, entry), "N"});
    owner[static_cast<std::size_t>(idx(p))] = colour;
    ++targets;
  }

  // Grows the route of `colour` into `cur`, entered from side `entry`
  // (5: a fall into the centre), at stack level `level`.
  bool grow(CellPos cur, int entry, int level, int remaining, int colour) {
    // A false result passes up through the recursion and ends the whole candidate; the pieces
    // already laid stay where they are.
    if (!free(cur)) return false;
    std::vector<int> exits;
    for (int k = 1; k <= 4; ++k)
      if (k != entry && free(step(cur, k))) exits.push_back(k);
    // A shuffle followed by a stable sort: exits with equally few foreign neighbours stay in
    // random order, so routes vary without crowding each other.
    for (std::size_t i = exits.size(); i > 1; --i)
      std::swap(exits[i - 1], exits[static_cast<std::size_t>(rng.below(static_cast<int>(i)))]);
    // Away from other colours' pieces first: stray joins spoil boards.
    std::stable_sort(exits.begin(), exits.end(),
                     [&](int a, int c) { return crowd(step(cur, a), colour) < crowd(step(cur, c), colour); });
    // A route that is boxed in ends early with its target here, so a finished route has a target
    // at its end, however short it came out.
    if (remaining <= 0 || exits.empty()) {
      placeTarget(cur, colour, entry, level);
      return true;
    }
    const int d = exits[0];
    // A fall needs height and drops one or two levels, never below the ground: from level 3 the
    // next piece stands on 2 or 1. Forks and pools in mid-route need a sideways entry, and a fork
    // also rules out a fall and a pool. Each chance is drawn only when the tests before it pass,
    // so reordering these conditions changes the boards of a seed.
    const bool falls = level > 0 && rng.chance(r.fall.at(t));
    const int nextLevel = falls ? level - rng.between(1, std::min(level, 2)) : level;
    const bool branches = entry != 5 && exits.size() > 1 && !falls && rng.chance(r.branch.at(t));
    const int d2 = branches ? exits[1] : 0;
    const bool chain = !branches && entry != 5 && rng.chance(r.poolChain.at(t));

    std::string name;
    bool movable = true;
    unsigned mask = bit(d) | (entry != 5 ? bit(entry) : 0u) | (d2 ? bit(d2) : 0u);
    if (chain) {
      name = (rng.chance(0.5) ? "CubFuenteG1Col" : "CuFuenteT" + std::to_string(rng.between(2, 6)) + "Col") +
             std::to_string(colour);
      movable = false;
      ++targets;
      // A pool in mid-route holds water on its way to the end target, so it counts as a target and
      // is kept out of the movable candidates.
      ideas.chain = true;
    } else if (entry == 5) {
      name = "CanalCentro" + std::to_string(d);
    } else {
      name = channelName(mask);
      // Taps, straights and switch blocks hand on the colour that
      // feeds them, so they may carry any colour.
      if (!d2 && rng.chance(r.specials.at(t))) {
        // Only a straight without a fork can be replaced. The waterfall needs a fall out through
        // side 3, since its direction is fixed; a level 1-3 straight becomes a switch half the
        // time, and the other level straights become taps.
        const bool straight13 = mask == (bit(1) | bit(3));
        if (straight13 && falls && d == 3) {
          name = "RectaCascada13";
          ideas.waterfall = true;
        } else if (straight13 && !falls && rng.chance(0.5)) {
          name = "Interruptor13";
          ideas.switches = true;
        } else if (!falls && (mask == (bit(1) | bit(3)) || mask == (bit(2) | bit(4)))) {
          name = "Grifo";
          ideas.taps = true;
        }
      }
    }
    // The supports go in first and `here` is read before the push, so it is the piece's own index:
    // at level 2 the blocks take 0 and 1 and the piece takes 2.
    supports(cur, level, true);
    const int here = static_cast<int>(b.at(cur).size());
    b.at(cur).push_back({name, "N"});
    if (movable) movableCandidates.emplace_back(idx(cur), here);
    owner[static_cast<std::size_t>(idx(cur))] = colour;
    ++routeCells;
    if (d2) ideas.branch = true;

    const CellPos nxt = step(cur, d);
    if (falls) {
      // Kept in order, high cell first, because water falls one way only; contactsAsGrown looks
      // the pair up in the same order.
      fallLinks.insert({idx(cur), idx(nxt)});
      ideas.falls = true;
    } else {
      link(cur, nxt);
    }
    // The fork's cell is kept for it while the main route grows.
    const CellPos n2 = d2 ? step(cur, d2) : CellPos{};
    if (d2) owner[static_cast<std::size_t>(idx(n2))] = colour;
    if (!grow(nxt, falls ? 5 : opposite(d), nextLevel, remaining - 1, colour)) return false;
    if (d2) {
      // The reservation has to be lifted first, since grow refuses a cell that has an owner. The
      // fork is about half as long as what remains: with 5 left it gets 1 or 2.
      owner[static_cast<std::size_t>(idx(n2))] = kFree;
      link(cur, n2);
      if (!grow(n2, opposite(d2), level, std::max(0, remaining / 2 - 1) + rng.below(2), colour)) return false;
    }
    return true;
  }

  // Picks a random cell for the fountain and grows its route from one free side. The first 20
  // tries insist on no neighbours of other colours, the last 10 accept them. Once a cell fits, the
  // outcome of grow is returned as it is, with no second attempt elsewhere.
  bool fountain(int colour) {
    const int n = b.size;
    for (int tries = 0; tries < 30; ++tries) {
      // Braces evaluate the two draws from left to right, column first; as function arguments
      // their order would be open and a seed could give different boards.
      const CellPos f{rng.below(n), rng.below(n)};
      if (!free(f) || (tries < 20 && crowd(f, colour) > 0)) continue;
      std::vector<int> sides;
      for (int k = 1; k <= 4; ++k)
        if (free(step(f, k))) sides.push_back(k);
      if (sides.empty()) continue;
      const int k = sides[static_cast<std::size_t>(rng.below(static_cast<int>(sides.size())))];
      const int raise = r.maxRaise > 0 && rng.chance(r.raise.at(t)) ? rng.between(1, r.maxRaise) : 0;
      supports(f, raise, false);
      const char* family = raise > 0 ? "Bloque" : (rng.chance(0.5) ? "Hierba" : "Tierra");
      b.at(f).push_back({std::string(family) + "1_" + std::to_string(k) + kColourName[colour], "Y"});
      owner[static_cast<std::size_t>(idx(f))] = colour;
      if (raise > 0) ideas.raised = true;
      const CellPos first = step(f, k);
      const bool falls = raise > 0 && rng.chance(r.fall.at(t));
      // A fall from the fountain may drop all the way: raised 2, the route starts at level 1 or 0.
      const int level = falls ? raise - rng.between(1, raise) : raise;
      if (falls) {
        fallLinks.insert({idx(f), idx(first)});
        ideas.falls = true;
      } else {
        link(f, first);
      }
      // The length counts channels before the target, so 3 means three pieces and then the target,
      // forks aside. It is at least 1, so at least one channel follows the fountain unless the way
      // is blocked.
      const int len = std::max(1, static_cast<int>(std::lround(r.routeLength.at(t))) + rng.between(-1, 1));
      return grow(first, falls ? 5 : opposite(k), level, len, colour);
    }
    return false;
  }

  // Puts down up to `count` loose pieces within 40 tries, so a crowded board may get fewer. They
  // may stand next to each other but not next to a route, which keeps them out of the water on the
  // grown board. The 9 in the draw is the length of kDecoys and must follow it.
  void decoys(int count) {
    static const char* const kDecoys[] = {"CanalRecto13", "CanalRecto24", "CanalGiro12", "CanalGiro23", "CanalGiro34",
                                          "CanalGiro41",  "CanalT123",    "CanalT341",   "CanalCentro2"};
    for (int i = 0, tries = 0; i < count && tries < 40; ++tries) {
      const CellPos p{rng.below(b.size), rng.below(b.size)};
      if (!free(p) || crowd(p, kDecoy) > 0) continue;
      const bool block = r.movableSupports && rng.chance(0.3);
      b.at(p).push_back({block ? "BloqueFijo" : kDecoys[rng.below(9)], "N"});
      movableCandidates.emplace_back(idx(p), 0);
      owner[static_cast<std::size_t>(idx(p))] = kDecoy;
      ideas.decoys = true;
      ++i;
    }
  }

  // An open side that meets an open side or a centre inlet it was not grown
  // to feed must not carry another colour into a colourless piece: that is
  // where water mixes. Strays into coloured pieces are refused or harmless,
  // and the model judges the rest.
  bool contactsAsGrown() const {
    // Only the top piece of each stack is looked at. Each cell is checked against its four
    // neighbours, so a pair is seen from both ends. Two colourless channels of different owners
    // that face each other on one level fail unless they were linked, and so does an open side
    // above a foreign centre inlet without a recorded fall.
    const int n = b.size;
    for (int r0 = 0; r0 < n; ++r0)
      for (int c0 = 0; c0 < n; ++c0) {
        const CellPos p{c0, r0};
        const auto& st = b.at(p);
        if (st.empty()) continue;
        const Shape s = shapeOf(st.back().name);
        const int lv = static_cast<int>(st.size()) - 1;
        for (int k = 1; k <= 4; ++k) {
          if (!(s.open & bit(k))) continue;
          const CellPos q = step(p, k);
          if (!b.inside(q) || b.at(q).empty()) continue;
          const auto& sq = b.at(q);
          const int lq = static_cast<int>(sq.size()) - 1;
          const Shape t2 = shapeOf(sq.back().name);
          const bool mixes =
              t2.colour == 0 && owner[static_cast<std::size_t>(idx(p))] != owner[static_cast<std::size_t>(idx(q))];
          if (!mixes) continue;
          if (lq == lv && (t2.open & bit(opposite(k))) && !links.count(std::minmax(idx(p), idx(q)))) return false;
          if (lq < lv && t2.centre && !fallLinks.count({idx(p), idx(q)})) return false;
        }
      }
    return true;
  }
};

bool gSideLimitedInGame = false;

// The check of the two templates is made once and remembered, while the switch set by
// allowSideLimitedTargets is read on each call. That switch is shared by the whole process, and
// changing it between runs changes what the same seed gives.
bool sideLimitedTemplatesKnown() {
  static const bool known =
      factsOf(Piece{"CuFuenteL1Col1", "N"}).known && factsOf(Piece{"CubFuenteGL1Col1", "N"}).known;
  return gSideLimitedInGame && known;
}

// True when the stack is a non-empty lower part of its solved stack, so its top piece has not been
// displaced. With A, B solved, A alone is in place, while A, C is not.
bool inPlace(const Board& now, const Board& solved, CellPos p) {
  const auto& a = now.at(p);
  const auto& s = solved.at(p);
  if (a.empty() || a.size() > s.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (!(a[k] == s[k])) return false;
  return true;
}

}  // namespace

void allowSideLimitedTargets(bool inGame) { gSideLimitedInGame = inGame; }

// ---------------------------------------------------------------- one candidate

bool makeCandidate(const PackRules& rules, double knob, std::uint64_t seed, const SeenBoards& seen, GateCounts& gates,
                   GeneratedLevel& out, bool needSignature) {
  // Each rejection below raises exactly one gate and returns, so candidates equals the rejections
  // plus accepted. `out` is filled before the last check and means something only when the result
  // is true.
  ++gates.candidates;
  Rng rng(seed);
  Build bd(rules, knob, rng, sideLimitedTemplatesKnown());

  // Colours, distinct, one fountain each.
  const double cx = rules.colours.at(knob);
  // The fraction acts as a chance: 2.3 gives two colours and about three times in ten a third.
  int colours = static_cast<int>(std::floor(cx));
  if (rng.chance(cx - colours)) ++colours;
  colours = std::clamp(colours, 1, 4);
  std::vector<int> palette{1, 2, 3, 4};
  for (std::size_t i = palette.size(); i > 1; --i)
    std::swap(palette[i - 1], palette[static_cast<std::size_t>(rng.below(static_cast<int>(i)))]);
  palette.resize(static_cast<std::size_t>(colours));
  std::sort(palette.begin(), palette.end());

  for (int c : palette)
    if (!bd.fountain(c)) {
      ++gates.notBuilt;
      return false;
    }
  const double dx = rules.decoys.at(knob);
  int decoys = static_cast<int>(std::floor(dx));
  if (rng.chance(dx - decoys)) ++decoys;
  bd.decoys(decoys);
  if (!bd.contactsAsGrown()) {
    ++gates.strayContact;
    return false;
  }
  if (needSignature && !rules.signature.empty()) {
    // The cheap look first: was the idea grown at all?
    const std::string& sg = rules.signature;
    const Ideas& id = bd.ideas;
    // A signature not named here passes this early look and is left to the check against the
    // finished level's ideas.
    const bool grown = sg == "falls"            ? id.falls
                       : sg == "stacks"         ? !bd.movableSupports.empty()
                       : sg == "decoys"         ? id.decoys
                       : sg == "through-pool"   ? id.chain
                       : sg == "colours"        ? palette.size() > 1
                       : sg == "taps-or-switch" ? id.taps || id.switches
                                                : true;
    if (!grown) {
      ++gates.lacksIdea;
      return false;
    }
  }

  // Which pieces the player may lift: enough for the par wanted, no more
  // than the pack allows.
  const int parLo = std::max(rules.parFloor, static_cast<int>(std::lround(rules.parMin.at(knob))));
  const int parHi = std::max(parLo, static_cast<int>(std::lround(rules.parMax.at(knob))));
  // This is the number of scramble moves, so it bounds the par from above; the true par may come
  // out shorter.
  const int wanted = rng.between(parLo, parHi);
  // Decoys always move; of the rest, as many as the par wanted and a
  // couple more that may stay put, the others fixed in place.
  auto pieceAt = [&](const std::pair<int, int>& at) -> Piece& {
    return bd.b.cells[static_cast<std::size_t>(at.first)][static_cast<std::size_t>(at.second)];
  };
  std::vector<std::pair<int, int>> choice;
  int movableCount = 0;
  for (const auto& mc : bd.movableCandidates) {
    if (bd.owner[static_cast<std::size_t>(mc.first)] == kDecoy)
      ++movableCount;
    else
      choice.push_back(mc);
  }
  for (const auto& ms : bd.movableSupports) choice.push_back(ms);
  for (std::size_t i = choice.size(); i > 1; --i)
    std::swap(choice[i - 1], choice[static_cast<std::size_t>(rng.below(static_cast<int>(i)))]);
  // One movable piece of every colour first, so every network can be broken.
  {
    std::vector<int> first;
    // Takes the first shuffled piece of each owner to the front and leaves the others in their
    // shuffled order, so the limit below cuts off second pieces of a colour before first ones.
    std::stable_partition(choice.begin(), choice.end(), [&](const std::pair<int, int>& at) {
      const int own = bd.owner[static_cast<std::size_t>(at.first)];
      if (std::find(first.begin(), first.end(), own) != first.end()) return false;
      first.push_back(own);
      return true;
    });
  }
  // Decoys are already in movableCount and use up part of this limit: with a limit of 5 and two
  // decoys, three route pieces or supports stay movable.
  const int limit = std::min(rules.maxMovable, wanted + rng.between(0, 1));
  for (const auto& at : choice) {
    if (movableCount < limit) {
      pieceAt(at).code = "N";
      ++movableCount;
    } else {
      pieceAt(at).code = "Y";
    }
  }
  // A movable block under a fixed piece could never be lifted: fix it too.
  for (const auto& ms : bd.movableSupports) {
    const auto& stack = bd.b.cells[static_cast<std::size_t>(ms.first)];
    bool fixedAbove = false;
    // Looking at every piece above, not just the next, makes the result the same in whichever
    // order the supports of one stack are visited.
    for (std::size_t k = static_cast<std::size_t>(ms.second) + 1; k < stack.size(); ++k)
      fixedAbove = fixedAbove || stack[k].code == "Y";
    if (fixedAbove && pieceAt(ms).code == "N") {
      pieceAt(ms).code = "Y";
      --movableCount;
    }
  }
  // Checked after the blocks are fixed, because that step can lower the count.
  if (movableCount < parLo) {
    ++gates.notBuilt;
    return false;
  }

  const Board solved = bd.b;
  const WaterResult ws = simulate(solved);
  if (ws.ambiguous) {
    ++gates.ambiguous;
    return false;
  }
  if (!ws.complete()) {
    ++gates.solvedNotComplete;
    return false;
  }

  // Scramble by legal moves, each lifting a piece still in its solved place
  // when there is one, mostly onto cells the network does not use.
  Board start = solved;
  std::vector<Move> scramble;
  std::vector<int> broken;  // owners whose network has lost a piece
  for (int moved = 0, guard = 0; moved < wanted && guard < 4 * wanted + 8; ++guard) {
    const auto moves = legalMoves(start);
    // Break every colour's network first, so no target starts full.
    std::vector<Move> fresh, offRoute, breaking;
    for (const Move& m : moves) {
      if (!inPlace(start, solved, m.from)) continue;
      fresh.push_back(m);
      // Ownership is that of the solved layout and does not change while pieces move, so this asks
      // whether the destination was empty when the board was solved.
      const bool off = bd.owner[static_cast<std::size_t>(bd.idx(m.to))] == kFree;
      if (off) offRoute.push_back(m);
      const int own = bd.owner[static_cast<std::size_t>(bd.idx(m.from))];
      if (off && own >= 1 && own <= 4 && std::find(broken.begin(), broken.end(), own) == broken.end())
        breaking.push_back(m);
    }
    // First choice is a move that breaks a colour not yet broken; then, four times in five, one
    // that leaves the network's cells; otherwise a move of a piece still in place; and only when
    // there is none, another legal move.
    const auto& pool = !breaking.empty()                      ? breaking
                       : !offRoute.empty() && rng.chance(0.8) ? offRoute
                       : fresh.empty()                        ? moves
                                                              : fresh;
    if (pool.empty()) break;
    const Move m = pool[static_cast<std::size_t>(rng.below(static_cast<int>(pool.size())))];
    broken.push_back(bd.owner[static_cast<std::size_t>(bd.idx(m.from))]);
    start = apply(start, m);
    scramble.push_back(m);
    ++moved;
  }
  const WaterResult w0 = simulate(start);
  if (w0.ambiguous) {
    ++gates.ambiguous;
    return false;
  }
  if (w0.complete() || w0.filled >= w0.requiredFuentes) {
    ++gates.startComplete;
    return false;
  }
  // A target already full at the start is a piece with nothing to teach,
  // unless the water is meant to pass through it.
  if (w0.filled > 0 && !bd.ideas.chain) {
    ++gates.startPartlyFull;
    return false;
  }
  // The solved side is compared too, so two levels do not ask for the same finished board from
  // different starts.
  if (seen.contains(start) || seen.contains(solved)) {
    ++gates.duplicate;
    return false;
  }

  // The exact search within a budget: par, one par list and the counts.
  SolveLimits limits;
  limits.maxDepth = parHi;
  limits.maxNodes = kFullSearchNodes;
  Solution sol = solve(start, limits);
  if (!sol.solved || !sol.countsComplete) {
    // Too big to count: the scramble undone is a solution of its length k;
    // a search that stops at the first solution proves none is shorter
    // (or finds the shorter one, which is then the par).
    SolveLimits proof;
    // With a scramble of 6 moves the search goes to depth 5: finding nothing within the budget
    // makes 6 the par. The scramble is not empty here, since an unmoved board is complete and was
    // turned away above.
    proof.maxDepth = static_cast<int>(scramble.size()) - 1;
    proof.maxNodes = kProofNodes;
    proof.countSolutions = false;
    const Solution shorter = solve(start, proof);
    if (shorter.solved) {
      sol = shorter;
      sol.solutionsAtPar = 1;  // at least the one found; not counted
    } else if (shorter.nodes >= kProofNodes) {
      ++gates.unproven;
      return false;
    } else {
      sol = Solution{};
      sol.solved = true;
      // Undoing runs backwards with the ends swapped: a scramble of A to B, then C to D, is solved
      // by D to C, then B to A.
      for (auto it = scramble.rbegin(); it != scramble.rend(); ++it) sol.moves.push_back({it->to, it->from});
      sol.par = static_cast<int>(sol.moves.size());
      sol.solutionsAtPar = 1;  // at least the undone scramble; not counted
      sol.nodes = shorter.nodes;
      // These moves did not come from the solver, so the boards along the way are replayed here to
      // look for ambiguous water.
      Board b = start;
      for (const Move& m : sol.moves) {
        b = apply(b, m);
        if (simulate(b).ambiguous) sol.ambiguousOnPath = true;
      }
    }
  }
  if (!sol.solved || sol.par > parHi) {
    ++gates.unsolved;
    return false;
  }
  // Possible even after a long scramble, when its moves can be undone by a shorter way.
  if (sol.par < parLo) {
    ++gates.belowMinPar;
    return false;
  }
  if (sol.ambiguousOnPath) {
    ++gates.ambiguousOnPath;
    return false;
  }
  // Counts are of move lists, so k independent moves alone make k! of them.
  std::uint64_t orders = 1;
  // For par 4 this is 24, so with maxSolutionsAtPar at 2 up to 48 move lists pass. The factorial
  // fits 64 bits up to par 20. The test applies to full counts only, because the fallback above
  // just sets 1.
  for (int k = 2; k <= sol.par; ++k) orders *= static_cast<std::uint64_t>(k);
  if (sol.countsComplete && sol.solutionsAtPar > rules.maxSolutionsAtPar * orders) {
    ++gates.tooManySolutions;
    return false;
  }

  // The board the par moves reach; which of its pieces those moves carried.
  Board fin = start;
  // Has the same shape as the cells of `fin`; the pop and push below repeat what apply does to the
  // stacks, or the flags would point at the wrong pieces.
  std::vector<std::vector<bool>> carried(fin.cells.size());
  for (std::size_t i = 0; i < fin.cells.size(); ++i) carried[i].assign(fin.cells[i].size(), false);
  for (const Move& m : sol.moves) {
    const auto fi = static_cast<std::size_t>(m.from.row * fin.size + m.from.col);
    const auto ti = static_cast<std::size_t>(m.to.row * fin.size + m.to.col);
    fin = apply(fin, m);
    carried[fi].pop_back();
    carried[ti].push_back(true);
  }
  const WaterResult wf = simulate(fin);
  if (!wf.complete() || wf.ambiguous) {
    ++gates.ambiguousOnPath;  // the solver and the model disagree: never ship it
    return false;
  }
  // A piece left where it was, with nothing on it, that the water does not
  // need: without it the board still completes.
  int unused = 0;
  for (std::size_t i = 0; i < fin.cells.size(); ++i) {
    if (fin.cells[i].empty() || carried[i].back()) continue;
    const Shape s = shapeOf(fin.cells[i].back().name);
    if (s.fountain || s.target) continue;
    // Each piece is taken away alone from the full board, so two pieces that can stand in for one
    // another both count as unused.
    Board without = fin;
    without.cells[i].pop_back();
    if (simulate(without).complete()) ++unused;
  }
  // A pack with decoys may have as many unused pieces as were asked for: with two decoys, a third
  // unused piece fails. In other packs a single one fails.
  const bool decoyPack = rules.decoys.hi > 0;
  if (unused > 0 && (!decoyPack || unused > decoys)) {
    ++gates.unusedPiece;
    return false;
  }

  out = GeneratedLevel{};
  out.part = rules.part;
  out.start = start;
  // The board the par moves reach; it can differ from `grown`, the board first built, because the
  // shortest solution need not put each piece back.
  out.solved = fin;
  out.grown = solved;
  out.solution = sol;
  out.score = score(start, sol);
  out.colours = palette;
  out.targets = ws.requiredFuentes;
  out.decoys = unused;
  for (const auto& cell : start.cells)
    for (const Piece& p : cell)
      if (factsOf(p).movable) ++out.movable;
  // Some tags are measured on the final board, such as falls, stacks and decoys, and the others
  // repeat what growth recorded. An idea that was grown can thus be missing here when the par
  // solution goes without it, which is why the signature is checked a second time.
  const Ideas& id = bd.ideas;
  if (palette.size() > 1) out.ideas.push_back("colours");
  if (wf.falls) out.ideas.push_back("falls");
  if (id.raised) out.ideas.push_back("raised");
  bool stacks = false;
  for (const auto& cell : fin.cells)
    for (std::size_t k = 1; k < cell.size(); ++k)
      if (factsOf(cell[k]).movable || factsOf(cell[k - 1]).movable) stacks = true;
  if (stacks) out.ideas.push_back("stacks");
  if (id.branch) out.ideas.push_back("branch");
  if (id.chain) out.ideas.push_back("through-pool");
  if (id.taps) out.ideas.push_back("taps");
  if (id.waterfall) out.ideas.push_back("waterfall");
  if (id.switches) out.ideas.push_back("switch");
  if (id.sideLimited) out.ideas.push_back("side-limited");
  if (unused > 0) out.ideas.push_back("decoys");
  if (needSignature && !rules.signature.empty()) {
    auto has = [&](const char* idea) { return std::find(out.ideas.begin(), out.ideas.end(), idea) != out.ideas.end(); };
    const bool shows =
        rules.signature == "taps-or-switch" ? has("taps") || has("switch") : has(rules.signature.c_str());
    if (!shows) {
      ++gates.lacksIdea;
      return false;
    }
  }
  out.seed = seed;
  out.knob = knob;
  ++gates.accepted;
  return true;
}

// ---------------------------------------------------------------- ordering

std::vector<std::size_t> sawtoothOrder(const std::vector<double>& scores) {
  // Returns indices into `scores` in playing order. With 20 levels, ranks 0-6 and 10-12 make the
  // first panel, ranks 7-9 and 13-19 the second. An empty input gives an empty order.
  std::vector<std::size_t> byScore(scores.size());
  for (std::size_t i = 0; i < byScore.size(); ++i) byScore[i] = i;
  std::stable_sort(byScore.begin(), byScore.end(), [&](std::size_t a, std::size_t b) { return scores[a] < scores[b]; });
  // Panels of ten by rank; the top three of each panel trade places with
  // the bottom three of the next, so each panel climbs past where the next
  // one starts, and the next starts above where this one started.
  const std::size_t panels = (byScore.size() + 9) / 10;
  std::vector<std::vector<std::size_t>> panel(panels);
  for (std::size_t i = 0; i < byScore.size(); ++i) panel[i / 10].push_back(byScore[i]);
  for (std::size_t p = 0; p + 1 < panels; ++p) {
    auto& a = panel[p];
    auto& b = panel[p + 1];
    // A short last panel trades fewer: with four levels one changes place, with two none does.
    const std::size_t swap = std::min<std::size_t>({3, a.size() / 3, b.size() / 3});
    for (std::size_t k = 0; k < swap; ++k) std::swap(a[a.size() - 1 - k], b[k]);
  }
  std::vector<std::size_t> out;
  for (auto& p : panel) {
    // The swap leaves the traded levels out of order within their new panel, so each panel is
    // sorted again.
    std::stable_sort(p.begin(), p.end(), [&](std::size_t a, std::size_t b) { return scores[a] < scores[b]; });
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

// ---------------------------------------------------------------- a pack

PackResult generatePack(const PackRules& rules, std::uint64_t seed, SeenBoards& seen) {
  // Finds a level for each of the fifty slots, easing the difficulty when a slot stays empty, and
  // throws if even the easiest setting fails. Order and numbers are given only once all slots are
  // filled.
  PackResult res;
  constexpr int kLevels = 50;
  constexpr int kTriesPerKnob = 300;
  std::vector<GeneratedLevel> made;
  for (int i = 0; i < kLevels; ++i) {
    // Runs from 0 for the first slot to 1 for the last.
    double knob = static_cast<double>(i) / (kLevels - 1);
    bool ok = false;
    for (int attempt = 0; !ok; ++attempt) {
      // Every 300 failures lower the knob by 0.15, not below 0. The last slot starts at 1, reaches
      // 0 at attempt 2100 and gives up at 2400; the first starts at 0 and gives up at 1500.
      if (attempt > 0 && attempt % kTriesPerKnob == 0) {
        if (knob <= 0 && attempt > 4 * kTriesPerKnob)
          throw std::runtime_error("pack " + std::to_string(rules.part) + ": no level " + std::to_string(i + 1) +
                                   " passes the gates");
        knob = std::max(0.0, knob - 0.15);
        ++res.gates.relaxed;
      }
      // Slots are spaced 100003 apart, far more than the attempts a slot can use, so no two
      // attempts in a pack share a slot and attempt number.
      const std::uint64_t s = mixSeed(mixSeed(seed, static_cast<std::uint64_t>(rules.part)),
                                      static_cast<std::uint64_t>(i) * 100003u + static_cast<std::uint64_t>(attempt));
      GeneratedLevel lv;
      // Spread the levels that must show the pack's idea over the pack.
      const bool needSignature =
          (i * 7) % 10 < static_cast<int>(std::lround(rules.signatureShare * 10)) && attempt < 3 * kTriesPerKnob;
      // With a share of 0.3, slots 0, 3 and 6 of every ten must show the idea, since (i * 7) % 10
      // is below 3 there. From attempt 900 the demand is dropped.
      if (makeCandidate(rules, knob, s, seen, res.gates, lv, needSignature)) {
        // All three boards are recorded, so later slots, and later packs given the same `seen`,
        // are held against them too.
        seen.add(lv.start);
        seen.add(lv.solved);
        seen.add(lv.grown);
        made.push_back(std::move(lv));
        ok = true;
      }
    }
  }
  std::vector<double> scores;
  for (const auto& l : made) scores.push_back(l.score);
  const auto order = sawtoothOrder(scores);
  // Part 3 starts at level 101 and part 11 at 501.
  const int first = rules.part == 11 ? 501 : 50 * (rules.part - 1) + 1;
  for (std::size_t k = 0; k < order.size(); ++k) {
    GeneratedLevel l = made[order[k]];
    l.level = first + static_cast<int>(k);
    res.levels.push_back(std::move(l));
  }
  return res;
}

}  // namespace fontanal::levelgen
