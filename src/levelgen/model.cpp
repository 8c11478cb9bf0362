#include "levelgen/model.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "core/piece_names.h"

namespace fontanal::levelgen {

namespace {

// ---------------------------------------------------------------- the catalogue as the water sees it

// What a template is, before the piece's code and colour suffix are applied.
struct TemplateFacts {
  std::string name;
  PieceFacts facts;
};

std::array<bool, 5> sidesOf(std::string_view digits) {
  std::array<bool, 5> s{};
  for (char ch : digits)
    if (ch >= '1' && ch <= '4') s[static_cast<std::size_t>(ch - '0')] = true;
  return s;
}

void setOpen(PieceFacts& f, const std::array<bool, 5>& s) {
  for (int k = 1; k <= 4; ++k) f.open[k] = s[static_cast<std::size_t>(k)];
}

PieceFacts channelFacts(std::string_view digits, bool centre) {
  PieceFacts f;
  f.known = true;
  setOpen(f, sidesOf(digits));
  f.centreInlet = centre;
  f.movable = true;
  f.takesDrop = true;
  f.cascades = true;
  return f;
}

PieceFacts fountainFacts(std::string_view digits, int colour) {
  PieceFacts f;
  f.known = true;
  f.fountain = true;
  const auto s = sidesOf(digits);
  for (int k = 1; k <= 4; ++k) f.pours[k] = f.open[k] = s[static_cast<std::size_t>(k)];
  f.colour = colour;
  f.takesDrop = true;  // its top is a drop surface, and fountains never move
  f.cascades = true;
  return f;
}

// Coloured targets and pools: open on `digits`, fed from above when `centre`.
PieceFacts targetFacts(std::string_view digits, bool centre, int colour) {
  PieceFacts f;
  f.known = true;
  setOpen(f, sidesOf(digits));
  f.centreInlet = centre;
  f.colour = colour;
  f.target = true;
  f.cascades = true;
  return f;  // their tops refuse drops
}

PieceFacts blockFacts(bool movable, bool takesDrop) {
  PieceFacts f;
  f.known = true;
  f.block = true;
  f.movable = movable;
  f.takesDrop = takesDrop;
  return f;
}

PieceFacts scannedFacts(std::string_view digits) {
  PieceFacts f;
  f.known = true;
  setOpen(f, sidesOf(digits));
  f.movable = true;
  f.takesDrop = true;
  f.sideScan = true;
  return f;
}

PieceFacts olderFacts(std::string_view digits) {
  PieceFacts f = scannedFacts(digits);
  f.sideScan = false;
  f.older = true;
  return f;
}

const char* const kColourName[5] = {"", "Azul", "Verde", "Violeta", "Rojo"};

std::vector<TemplateFacts> buildCatalogue() {
  std::vector<TemplateFacts> out;
  auto add = [&](std::string name, PieceFacts f) { out.push_back({std::move(name), std::move(f)}); };
  const std::vector<std::vector<std::string>> sides = {
      {}, {"1", "2", "3", "4"}, {"13", "24", "12", "23", "34", "41"}, {"123", "234", "341", "412"}, {"1234"}};
  for (int c = 1; c <= 4; ++c) {
    const std::string cs = std::to_string(c);
    for (int n = 1; n <= 4; ++n)
      for (const auto& d : sides[static_cast<std::size_t>(n)])
        for (const char* family : {"Hierba", "Tierra", "Bloque"})
          add(family + std::to_string(n) + "_" + d + kColourName[c], fountainFacts(d, c));
    for (const auto& d : sides[1]) add("LadrilloFuente_" + d + kColourName[c], fountainFacts(d, c));
    for (int t = 2; t <= 6; ++t) add("CuFuenteT" + std::to_string(t) + "Col" + cs, targetFacts("1234", true, c));
    add("CubFuenteG1Col" + cs, targetFacts("1234", true, c));
    add("CubFuenteG2Col" + cs, targetFacts("1234", true, c));
    add("CubFuenteB1Col" + cs, targetFacts("13", true, c));
    if (c <= 3) {
      PieceFacts f = targetFacts("1234", true, c);
      f.threeColours = true;
      add("CubaFuente3Col" + cs, f);
    }
    // Side-limited targets and pools: both closed at the centre, so a fall
    // cannot get round the sides they are limited to.
    for (const auto& d : limitedSideSets()) {
      add("CuFuenteL" + d + "Col" + cs, targetFacts(d, false, c));
      add("CubFuenteGL" + d + "Col" + cs, targetFacts(d, false, c));
    }
  }
  for (int t = 2; t <= 6; ++t) add("CuFuenteT" + std::to_string(t), targetFacts("1234", true, 0));
  for (const char* n : {"CanalRecto13", "BloqueCanal13"}) add(n, channelFacts("13", false));
  for (const char* n : {"CanalRecto24", "BloqueCanal24"}) add(n, channelFacts("24", false));
  for (const char* d : {"12", "23", "34", "41"}) add(std::string("CanalGiro") + d, channelFacts(d, false));
  for (const char* d : {"123", "234", "341", "412"}) add(std::string("CanalT") + d, channelFacts(d, false));
  add("CanalCruz", channelFacts("1234", false));
  for (const char* d : {"1", "2", "3", "4"}) add(std::string("CanalCentro") + d, channelFacts(d, true));
  for (const char* n : {"BloqueFijo", "BloquePilars", "BloqueTierraFijo", "BloqueHFijo"})
    add(n, blockFacts(true, true));
  for (int k = 1; k <= 4; ++k) add("LadrilloLateral" + std::to_string(k), blockFacts(false, false));
  add("PiedraFuente5", blockFacts(true, true));
  add("PiedraFuente7", blockFacts(false, true));
  add("Grifo", scannedFacts("1234"));
  add("RectaCascada13", scannedFacts("13"));
  add("Interruptor13", scannedFacts("13"));
  add("CanalAntiguo13", olderFacts("13"));
  add("CanalViejoCruz", olderFacts("1234"));
  add("CanalSalida13", olderFacts("13"));
  add("PilaVieja13", olderFacts("13"));
  for (int c = 1; c <= 3; ++c) add("PilaViejaA" + std::to_string(c), olderFacts("13"));
  add("PilaSurtidor", olderFacts("1234"));
  for (auto& t : out) t.facts.templateName = t.name;
  // Longest first, as the game registers them: a name contained in another
  // is shorter, so the first contained name is the template the game clones.
  std::stable_sort(out.begin(), out.end(),
                   [](const TemplateFacts& a, const TemplateFacts& b) { return a.name.size() > b.name.size(); });
  return out;
}

// Kept for the whole process, never destroyed: a hint or par search may
// still be running on its own thread while the process exits.
const std::vector<TemplateFacts>& catalogue() {
  static const auto* c = new std::vector<TemplateFacts>(buildCatalogue());
  return *c;
}

const TemplateFacts* templateFor(std::string_view name) {
  for (const TemplateFacts& t : catalogue())
    if (name.find(t.name) != std::string_view::npos) return &t;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& knownTemplateNames() {
  static const auto* names = [] {
    auto* n = new std::vector<std::string>;
    for (const TemplateFacts& t : catalogue()) n->push_back(t.name);
    return n;
  }();
  return *names;
}

PieceFacts factsOf(const Piece& piece) {
  // Names repeat endlessly on boards the solver visits: remember them.
  thread_local std::map<std::pair<std::string, std::string>, PieceFacts> memo;
  const auto key = std::make_pair(piece.name, piece.code);
  if (auto it = memo.find(key); it != memo.end()) return it->second;

  PieceFacts f;
  const TemplateFacts* t = templateFor(piece.name);
  if (t) {
    f = t->facts;
    // A coloured piece's colour comes from its full saved name; fountains
    // have theirs in the template name.
    if (!f.fountain && piece.name.find("Cu") != std::string::npos) f.colour = colourOf(piece.name);
    if (f.movable && applyCode(nameFamilyOf(piece.name), piece.code, PieceFlags{}).esPiezaFija) f.movable = false;
  }
  // A water target counts whether or not a template matches.
  f.target = isWaterTarget(piece.name);
  memo.emplace(key, f);
  return f;
}

// ---------------------------------------------------------------- water

namespace {

constexpr int kMaxFall = 5;  // the deepest fall a cascade measures

using Mask = std::uint8_t;
Mask bit(int colour) { return static_cast<Mask>(1u << (colour - 1)); }

// Where water leaving a piece by side `side` arrives: the piece and the
// inlet it enters by (1..4 a side, 5 the centre).
struct Edge {
  std::uint8_t side;
  std::uint8_t inlet;
  std::uint16_t to;
};

bool hasSideInlets(const PieceFacts& f) { return f.known && !f.fountain && !f.block; }

constexpr int kMaxPieces = FlatBoard::kCells * Board::kMaxStack;

// Scratch space of one simulation, kept between calls (the solver runs
// millions of them).
struct Scratch {
  int n = 0;
  std::array<const PieceFacts*, kMaxPieces> facts;
  std::array<std::uint8_t, kMaxPieces> cell, level;
  std::array<std::array<Edge, 4>, kMaxPieces> edges;
  std::array<std::uint8_t, kMaxPieces> edgeCount;
  std::array<Mask, kMaxPieces> possible;
  std::array<std::uint8_t, kMaxPieces> entries;  // bit k: inlet k
  std::array<bool, kMaxPieces> certain;
  std::array<std::uint16_t, kMaxPieces> work;
  std::array<std::uint16_t, FlatBoard::kCells * Board::kMaxStack> id;  // piece index by cell and level
};

std::string where(int size, int cell, int level) {
  return "(" + std::to_string(cell % size) + "," + std::to_string(cell / size) + ") level " + std::to_string(level);
}

}  // namespace

WaterResult simulate(const Board& board) {
  if (board.size < 1 || board.size * board.size > FlatBoard::kCells ||
      board.cells.size() != static_cast<std::size_t>(board.size * board.size)) {
    WaterResult r;
    r.ambiguous = true;
    r.why = "not a board of 5x5 to 7x7 cells";
    return r;
  }
  for (const auto& s : board.cells)
    if (s.size() > static_cast<std::size_t>(Board::kMaxStack)) {
      WaterResult r;
      r.ambiguous = true;
      r.why = "a stack taller than seven pieces";
      return r;
    }
  FlatBoard fb;
  fb.size = board.size;
  // factsOf hands out copies; keep them alive for the run.
  std::vector<PieceFacts> keep;
  std::size_t count = 0;
  for (const auto& s : board.cells) count += s.size();
  keep.reserve(count);
  for (std::size_t c = 0; c < board.cells.size() && c < FlatBoard::kCells; ++c) {
    const auto& stack = board.cells[c];
    fb.height[c] = static_cast<std::uint8_t>(std::min<std::size_t>(stack.size(), Board::kMaxStack));
    for (std::size_t k = 0; k < fb.height[c]; ++k) {
      keep.push_back(factsOf(stack[k]));
      if (!keep.back().known && keep.back().templateName.empty()) keep.back().templateName = stack[k].name;
      fb.piece(static_cast<int>(c), static_cast<int>(k)) = &keep.back();
    }
  }
  return simulate(fb, true);
}

WaterResult simulate(const FlatBoard& board, bool detail) {
  thread_local Scratch sc;
  WaterResult r;
  const int size = board.size;
  const int cells = size * size;
  int n = 0;
  for (int c = 0; c < cells; ++c)
    for (int k = 0; k < board.height[static_cast<std::size_t>(c)]; ++k) {
      const PieceFacts& f = *board.piece(c, k);
      if (f.target) ++r.requiredFuentes;
      if ((!f.known || f.older) && !r.ambiguous) {
        r.ambiguous = true;
        if (detail)
          r.why = f.known ? "older inlet piece '" + f.templateName + "' (delayed takeovers)"
                          : "unknown piece '" + f.templateName + "'";
      }
      sc.facts[static_cast<std::size_t>(n)] = &f;
      sc.cell[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(c);
      sc.level[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(k);
      sc.id[static_cast<std::size_t>(c * Board::kMaxStack + k)] = static_cast<std::uint16_t>(n);
      ++n;
    }

  // Edges: out of every open side, into the neighbour at the same level
  // (when it is open on the facing side), or down a fall into the centre
  // inlet of the neighbour's top piece.
  for (int i = 0; i < n; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    sc.edgeCount[ui] = 0;
    sc.possible[ui] = 0;
    sc.entries[ui] = 0;
    sc.certain[ui] = false;
    const PieceFacts& fa = *sc.facts[ui];
    if (!fa.known || fa.block) continue;
    const int level = sc.level[ui];
    const CellPos p{sc.cell[ui] % size, sc.cell[ui] / size};
    for (int k = 1; k <= 4; ++k) {
      if (!(fa.fountain ? fa.pours[k] : fa.open[k])) continue;
      const CellPos q = step(p, k);
      if (q.col < 0 || q.row < 0 || q.col >= size || q.row >= size) continue;
      const int qc = q.row * size + q.col;
      const int height = board.height[static_cast<std::size_t>(qc)];
      if (height > level) {
        const int j = sc.id[static_cast<std::size_t>(qc * Board::kMaxStack + level)];
        const PieceFacts& fb = *sc.facts[static_cast<std::size_t>(j)];
        if (hasSideInlets(fb) && fb.open[opposite(k)])
          sc.edges[ui][sc.edgeCount[ui]++] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(opposite(k)),
                                              static_cast<std::uint16_t>(j)};
        continue;
      }
      if (height == 0 || !fa.cascades) continue;  // onto the ground: the water is lost
      const int fall = level - (height - 1);
      if (fall > kMaxFall) continue;
      const int j = sc.id[static_cast<std::size_t>(qc * Board::kMaxStack + height - 1)];
      const PieceFacts& fb = *sc.facts[static_cast<std::size_t>(j)];
      if (fb.known && fb.centreInlet)
        sc.edges[ui][sc.edgeCount[ui]++] = {static_cast<std::uint8_t>(k), 5, static_cast<std::uint16_t>(j)};
    }
  }

  // Possible water: every colour that may reach each piece, and the inlets
  // it may come by. A superset of what happens, whatever the timing. A
  // piece fed only by side k never sends water back out of side k.
  int top = 0;
  for (int i = 0; i < n; ++i)
    if (sc.facts[static_cast<std::size_t>(i)]->fountain) {
      sc.possible[static_cast<std::size_t>(i)] = bit(sc.facts[static_cast<std::size_t>(i)]->colour);
      sc.work[static_cast<std::size_t>(top++)] = static_cast<std::uint16_t>(i);
    }
  std::array<bool, kMaxPieces> queued{};
  for (int i = 0; i < top; ++i) queued[sc.work[static_cast<std::size_t>(i)]] = true;
  while (top > 0) {
    const std::size_t i = sc.work[static_cast<std::size_t>(--top)];
    queued[i] = false;
    const Mask out = sc.possible[i];
    const bool fountain = sc.facts[i]->fountain;
    for (int e = 0; e < sc.edgeCount[i]; ++e) {
      const Edge& ed = sc.edges[i][static_cast<std::size_t>(e)];
      if (!fountain && sc.entries[i] == (1u << ed.side)) continue;
      const PieceFacts& fb = *sc.facts[ed.to];
      if (fb.threeColours && (out & bit(4)) && !r.ambiguous) {
        // Refused on a fresh board, taken once its own colour has come
        // by: what the player did before decides.
        r.ambiguous = true;
        if (detail)
          r.why = "red water reaches the three-colour pool at " + where(size, sc.cell[ed.to], sc.level[ed.to]);
      }
      const Mask in = fb.filters() ? static_cast<Mask>(out & bit(fb.colour)) : out;
      if (!in) continue;
      const Mask np = static_cast<Mask>(sc.possible[ed.to] | in);
      const auto ne = static_cast<std::uint8_t>(sc.entries[ed.to] | (1u << ed.inlet));
      if (np == sc.possible[ed.to] && ne == sc.entries[ed.to]) continue;
      sc.possible[ed.to] = np;
      sc.entries[ed.to] = ne;
      if (!queued[ed.to]) {
        queued[ed.to] = true;
        sc.work[static_cast<std::size_t>(top++)] = ed.to;
      }
    }
  }

  // Certain water: pieces that fill whatever the timing. Along an edge
  // X -> Z a fed X either pours into Z, or took its water from Z (then Z
  // was fed already), so Z ends fed as long as it takes X's water: any
  // water for a colourless piece, and for a coloured one water that can be
  // nothing but its colour.
  for (int i = 0; i < n; ++i)
    if (sc.facts[static_cast<std::size_t>(i)]->fountain) {
      sc.certain[static_cast<std::size_t>(i)] = true;
      sc.work[static_cast<std::size_t>(top++)] = static_cast<std::uint16_t>(i);
    }
  while (top > 0) {
    const std::size_t i = sc.work[static_cast<std::size_t>(--top)];
    const Mask out = sc.possible[i];
    for (int e = 0; e < sc.edgeCount[i]; ++e) {
      const Edge& ed = sc.edges[i][static_cast<std::size_t>(e)];
      if (sc.certain[ed.to]) continue;
      const PieceFacts& fb = *sc.facts[ed.to];
      if (fb.filters() ? out != bit(fb.colour) : out == 0) continue;
      sc.certain[ed.to] = true;
      sc.work[static_cast<std::size_t>(top++)] = ed.to;
    }
  }

  for (int i = 0; i < n; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    const PieceFacts& f = *sc.facts[ui];
    const bool may = sc.possible[ui] != 0;
    const bool sure = sc.certain[ui];
    const CellPos p{sc.cell[ui] % size, sc.cell[ui] / size};
    if (detail) {
      if (may && !f.fountain && (sc.entries[ui] & (1u << 5))) r.falls = true;
      if (sure) {
        r.fedCells.push_back(p);
        r.fedLevels.push_back(sc.level[ui]);
      }
    }
    if (!f.target) continue;
    if (sure) {
      ++r.filled;
      if (detail) {
        r.filledTargets.push_back(p);
        r.filledLevels.push_back(sc.level[ui]);
      }
    } else if (may && !r.ambiguous) {
      r.ambiguous = true;
      if (detail)
        r.why = "target at " + where(size, sc.cell[ui], sc.level[ui]) + " fills or not by which water comes first";
    }
  }
  return r;
}

// ---------------------------------------------------------------- moves

std::vector<Move> legalMoves(const Board& board) {
  std::vector<Move> moves;
  const int cells = board.size * board.size;
  std::vector<bool> takes(static_cast<std::size_t>(cells));
  for (int c = 0; c < cells; ++c) {
    const auto& s = board.cells[static_cast<std::size_t>(c)];
    takes[static_cast<std::size_t>(c)] =
        s.empty() || (static_cast<int>(s.size()) < Board::kMaxStack && factsOf(s.back()).takesDrop);
  }
  for (int from = 0; from < cells; ++from) {
    const auto& s = board.cells[static_cast<std::size_t>(from)];
    if (s.empty() || !factsOf(s.back()).movable) continue;
    for (int to = 0; to < cells; ++to) {
      if (to == from || !takes[static_cast<std::size_t>(to)]) continue;
      moves.push_back({{from % board.size, from / board.size}, {to % board.size, to / board.size}});
    }
  }
  return moves;
}

Board apply(const Board& board, const Move& move) {
  Board b = board;
  auto& from = b.at(move.from);
  Piece p = std::move(from.back());
  from.pop_back();
  b.at(move.to).push_back(std::move(p));
  return b;
}

}  // namespace fontanal::levelgen
