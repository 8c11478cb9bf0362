#include "levelgen/solver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "levelgen/model.h"

namespace fontanal::levelgen {

namespace {

// Breadth-first over boards. A board is keyed by its stacks written as
// piece ids (one byte each, 1-based) with a 0 closing every cell, so equal
// boards meet whichever moves led to them; a Zobrist hash, updated per move,
// finds the board in an open-addressed table.
//
// Counting move lists: with d(s) the fewest moves to board s, a list of
// length d(s) to s advances one layer per move (N0), and a list of length
// d(s) + 1 advances on every move but one, which stays in its layer (N1);
// a move can never go back a layer on such a list. So layer by layer,
//   N0(s) = sum of N0(p) over moves p -> s from the layer before,
//   N1(s) = sum of N1(p) over the same moves + sum of N0(q) over moves q -> s
//           within the layer.
// Lists end at their first complete board (the game stops there), so
// complete boards are never expanded.
class Search {
 public:
  Search(const Board& start, const SolveLimits& limits) : limits_(limits), size_(start.size) {
    cells_ = size_ * size_;
    std::string key;
    for (const auto& stack : start.cells) {
      for (const Piece& p : stack) key.push_back(static_cast<char>(idOf(p)));
      key.push_back(0);
    }
    keyLength_ = key.size();
    zobrist_.resize(2 * static_cast<std::size_t>(cells_ * Board::kMaxStack) * (facts_.size() + 1));
    std::uint64_t seed = 0x9e3779b97f4a7c15ull;
    for (auto& z : zobrist_) z = splitmix(seed);
    slots_.assign(1u << 12, Slot{});
    add(key, hashOf(key), kNone, Move{}, 0);
  }

  Solution run() {
    Solution sol;
    if (states_[0].complete) {
      sol.solved = true;
      sol.par = 0;
      sol.solutionsAtPar = 1;
      sol.countsComplete = true;
      sol.nodes = states_.size();
      return sol;
    }
    std::vector<std::uint32_t> layer = {0};
    int par = -1;
    bool limited = false;
    std::string key;
    for (int d = 0; !layer.empty(); ++d) {
      if (par >= 0) {
        limited = !countLastLayer(layer, d);
        break;
      }
      if (d >= limits_.maxDepth) break;
      std::vector<std::uint32_t> next;
      bool found = false;
      // Pass 1: new boards; moves within the layer (N1) and into the
      // next (N0: final for this layer already).
      for (std::uint32_t p : layer) {
        if (states_[p].complete) continue;
        forEachMove(p, [&](const Move& m, Hash h, int from, int to) {
          const std::uint32_t it = find(h);
          if (it == kNone) {
            if (states_.size() >= limits_.maxNodes) {
              limited = true;
              return false;
            }
            successorKey(p, from, to, key);
            const std::uint32_t s = add(key, h, p, m, d + 1);
            next.push_back(s);
            states_[s].n0 = states_[p].n0;
            if (states_[s].complete) found = true;
            return !(found && !limits_.countSolutions);
          }
          State& s = states_[it];
          if (s.depth == d) s.n1 = addCapped(s.n1, states_[p].n0);
          if (s.depth == d + 1) s.n0 = addCapped(s.n0, states_[p].n0);
          return true;
        });
        if (limited || (found && !limits_.countSolutions)) break;
      }
      // Pass 2: N1 into the next layer, now that this layer's are final.
      if (limits_.countSolutions && !limited)
        for (std::uint32_t p : layer) {
          if (states_[p].complete || states_[p].n1 == 0) continue;
          forEachMove(p, [&](const Move&, Hash h, int, int) {
            const std::uint32_t it = find(h);
            if (it != kNone && states_[it].depth == d + 1) states_[it].n1 = addCapped(states_[it].n1, states_[p].n1);
            return true;
          });
        }
      // A complete board in the next layer gives the par even if the
      // limit stopped the layer short: nothing nearer completes.
      if (found) par = d + 1;
      if (limited || (found && !limits_.countSolutions)) break;
      layer = std::move(next);
    }
    sol.nodes = states_.size() + seen_.size();
    for (const State& s : states_)
      if (s.ambiguous) ++sol.ambiguousBoards;
    if (par < 0) return sol;
    sol.solved = true;
    sol.par = par;
    sol.countsComplete = limits_.countSolutions && !limited;
    std::uint32_t goal = kNone;
    for (std::uint32_t i = 0; i < states_.size(); ++i) {
      const State& s = states_[i];
      if (!s.complete) continue;
      if (s.depth == par) {
        if (goal == kNone) goal = i;
        sol.solutionsAtPar = addCapped(sol.solutionsAtPar, s.n0);
        sol.solutionsAtParPlus1 = addCapped(sol.solutionsAtParPlus1, s.n1);
      } else if (s.depth == par + 1) {
        sol.solutionsAtParPlus1 = addCapped(sol.solutionsAtParPlus1, s.n0);
      }
    }
    for (std::uint32_t i = goal; i != 0; i = states_[i].parent) {
      sol.moves.push_back(
          {{states_[i].from % size_, states_[i].from / size_}, {states_[i].to % size_, states_[i].to / size_}});
      if (states_[i].ambiguous) sol.ambiguousOnPath = true;
    }
    std::reverse(sol.moves.begin(), sol.moves.end());
    if (!limits_.countSolutions) sol.solutionsAtPar = sol.solutionsAtParPlus1 = 0;
    return sol;
  }

  // A* toward one known board: the estimate, pieces not standing where
  // `goal` has them, never overstates the moves left (a move shifts one
  // piece), so the first time the goal is taken up its way is a shortest
  // one. A complete board taken up before it ends the search too.
  Solution runToward(const Board& goal) {
    Solution sol;
    std::array<std::uint8_t, FlatBoard::kCells * Board::kMaxStack> want{};
    int pieces = 0;
    for (std::size_t c = 0; c < goal.cells.size(); ++c)
      for (std::size_t k = 0; k < goal.cells[c].size(); ++k) {
        auto it = ids_.find(goal.cells[c][k]);
        if (it == ids_.end()) return sol;  // a piece the start board does not hold
        want[c * Board::kMaxStack + k] = static_cast<std::uint8_t>(it->second);
      }
    for (std::size_t i = 0; i < keyLength_; ++i) pieces += keyOf(0)[i] != 0 ? 1 : 0;
    auto estimate = [&](std::uint32_t id) {
      const char* key = keyOf(id);
      int c = 0, level = 0, matched = 0;
      for (std::size_t i = 0; i < keyLength_; ++i) {
        if (key[i] == 0) {
          ++c;
          level = 0;
          continue;
        }
        if (want[static_cast<std::size_t>(c * Board::kMaxStack + level++)] == static_cast<unsigned char>(key[i]))
          ++matched;
      }
      return pieces - matched;
    };
    struct Open {
      int f, g;
      std::uint32_t id;
      bool operator<(const Open& o) const { return f != o.f ? f > o.f : g < o.g; }  // least f, then deepest
    };
    std::priority_queue<Open> open;
    open.push({estimate(0), 0, 0});
    std::string key;
    while (!open.empty()) {
      const Open top = open.top();
      open.pop();
      State& st = states_[top.id];
      if (top.g != st.depth) continue;  // reached more cheaply since
      if (st.complete || estimate(top.id) == 0) {
        sol.solved = st.complete;
        sol.par = top.g;
        for (std::uint32_t i = top.id; i != 0; i = states_[i].parent)
          sol.moves.push_back(
              {{states_[i].from % size_, states_[i].from / size_}, {states_[i].to % size_, states_[i].to / size_}});
        std::reverse(sol.moves.begin(), sol.moves.end());
        if (!sol.solved) sol.par = -1, sol.moves.clear();  // the goal itself does not complete
        break;
      }
      if (top.g >= limits_.maxDepth) continue;
      bool limited = false;
      forEachMove(top.id, [&](const Move& m, Hash h, int from, int to) {
        const int g = top.g + 1;
        std::uint32_t it = find(h);
        if (it == kNone) {
          if (states_.size() >= limits_.maxNodes) {
            limited = true;
            return false;
          }
          successorKey(top.id, from, to, key);
          it = add(key, h, top.id, m, g);
        } else if (states_[it].depth > g) {
          State& s = states_[it];
          s.depth = static_cast<std::uint8_t>(g);
          s.parent = top.id;
          s.from = static_cast<std::uint8_t>(from);
          s.to = static_cast<std::uint8_t>(to);
        } else {
          return true;
        }
        open.push({g + estimate(it), g, it});
        return true;
      });
      if (limited) break;
    }
    sol.nodes = states_.size();
    return sol;
  }

 private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  // Boards are told apart by two independent 64-bit Zobrist hashes: a
  // false match between two boards is about one chance in 10^38.
  struct Hash {
    std::uint64_t a = 0, b = 0;
    friend bool operator==(const Hash&, const Hash&) = default;
  };

  // The layer at par: only complete boards count from here, so the others
  // one move further are remembered by hash alone and never expanded.
  // Returns false when the node limit cut it short.
  bool countLastLayer(const std::vector<std::uint32_t>& layer, int d) {
    if (!limits_.countSolutions) return true;
    std::string key;
    for (std::uint32_t p : layer) {
      if (states_[p].complete) continue;
      bool ok = true;
      forEachMove(p, [&](const Move& m, Hash h, int from, int to) {
        const std::uint32_t it = find(h);
        if (it == kSeen) return true;
        if (it != kNone) {
          State& s = states_[it];
          if (s.depth == d && s.complete) s.n1 = addCapped(s.n1, states_[p].n0);
          if (s.depth == d + 1) s.n0 = addCapped(s.n0, states_[p].n0);
          return true;
        }
        if (states_.size() + seen_.size() >= limits_.maxNodes) {
          ok = false;
          return false;
        }
        successorKey(p, from, to, key);
        if (simulate(flatBoard(key), false).complete()) {
          const std::uint32_t s = add(key, h, p, m, d + 1);
          states_[s].n0 = states_[p].n0;
        } else {
          seen_.push_back(h);
          if (!grow()) place(h, kSeen);
        }
        return true;
      });
      if (!ok) return false;
    }
    return true;
  }

  // Kept small: a search may hold millions.
  struct State {
    Hash hash;
    std::uint64_t n0, n1;
    std::uint32_t parent;
    std::uint8_t from, to;  // the move that led here, as cell indices
    std::uint8_t depth;
    bool complete : 1;
    bool ambiguous : 1;
  };

  static std::uint64_t addCapped(std::uint64_t a, std::uint64_t b) { return a > kCountCap - b ? kCountCap : a + b; }
  static std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }

  int idOf(const Piece& p) {
    auto it = ids_.find(p);
    if (it != ids_.end()) return it->second;
    const int id = static_cast<int>(facts_.size()) + 1;
    facts_.push_back(factsOf(p));
    if (!facts_.back().known && facts_.back().templateName.empty()) facts_.back().templateName = p.name;
    ids_.emplace(p, id);
    return id;
  }

  Hash z(int cell, int level, int id) const {
    const std::size_t i = (static_cast<std::size_t>(cell * Board::kMaxStack + level)) * (facts_.size() + 1) +
                          static_cast<std::size_t>(id);
    return {zobrist_[2 * i], zobrist_[2 * i + 1]};
  }
  static Hash mix(Hash h, Hash z) { return {h.a ^ z.a, h.b ^ z.b}; }
  Hash hashOf(const std::string& key) const {
    Hash h;
    int c = 0, level = 0;
    for (char ch : key) {
      if (ch == 0) {
        ++c;
        level = 0;
        continue;
      }
      h = mix(h, z(c, level++, static_cast<unsigned char>(ch)));
    }
    return h;
  }
  const char* keyOf(std::uint32_t s) const { return arena_.data() + static_cast<std::size_t>(s) * keyLength_; }

  // Open addressing on the hash: the slot's place from one half, the other
  // half kept in the slot. kSeen marks boards one past par that do not complete.
  static constexpr std::uint32_t kSeen = kNone - 1;
  std::uint32_t find(Hash h) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(h.a) & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.id == kNone) return kNone;
      if (s.hash != h.b) continue;
      if (s.id == kSeen || states_[s.id].hash == h) return s.id;
    }
  }
  void place(Hash h, std::uint32_t id) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(h.a) & mask;
    while (slots_[i].id != kNone) i = (i + 1) & mask;
    slots_[i] = {h.b, id};
  }
  // Keeps the table at most half full; true when it placed everything afresh.
  bool grow() {
    if ((states_.size() + seen_.size()) * 2 <= slots_.size()) return false;
    slots_.assign(slots_.size() * 2, Slot{});
    for (std::uint32_t s = 0; s < states_.size(); ++s) place(states_[s].hash, s);
    for (const Hash& h : seen_) place(h, kSeen);
    return true;
  }

  std::uint32_t add(const std::string& key, Hash h, std::uint32_t parent, const Move& m, int depth) {
    const auto id = static_cast<std::uint32_t>(states_.size());
    const WaterResult w = simulate(flatBoard(key), false);
    State st{h,
             depth == 0 ? 1u : 0u,
             0,
             parent,
             static_cast<std::uint8_t>(m.from.row * size_ + m.from.col),
             static_cast<std::uint8_t>(m.to.row * size_ + m.to.col),
             static_cast<std::uint8_t>(depth),
             w.complete(),
             w.ambiguous};
    states_.push_back(st);
    arena_.insert(arena_.end(), key.begin(), key.end());
    if (!grow()) place(h, id);
    return id;
  }

  FlatBoard flatBoard(const std::string& key) const {
    FlatBoard b;
    b.size = size_;
    int c = 0;
    for (char ch : key) {
      if (ch == 0) {
        ++c;
        continue;
      }
      auto& h = b.height[static_cast<std::size_t>(c)];
      b.piece(c, h++) = &facts_[static_cast<std::size_t>(static_cast<unsigned char>(ch)) - 1];
    }
    return b;
  }

  // The key of state p's board after moving the top of `from` onto `to`.
  void successorKey(std::uint32_t p, int from, int to, std::string& out) const {
    const char* key = keyOf(p);
    out.assign(keyLength_, '\0');
    // Cell c's stack ends at the c-th 0 of the key.
    int c = 0, ef = -1, et = -1;
    for (int i = 0; i < static_cast<int>(keyLength_); ++i)
      if (key[i] == 0) {
        if (c == from) ef = i - 1;
        if (c == to) et = i;
        ++c;
      }
    const char piece = key[ef];
    std::size_t o = 0;
    for (int i = 0; i < static_cast<int>(keyLength_); ++i) {
      if (i == et) out[o++] = piece;
      if (i != ef) out[o++] = key[i];
    }
  }

  // Calls f(move, hash of the board after it, from cell, to cell) for
  // every legal move from state p, while f returns true.
  template <class F>
  void forEachMove(std::uint32_t p, F&& f) {
    const char* key = keyOf(p);
    const Hash hash = states_[p].hash;
    std::array<int, FlatBoard::kCells> height{};
    std::array<unsigned char, FlatBoard::kCells> top{};
    int c = 0;
    for (std::size_t i = 0; i < keyLength_; ++i) {
      if (key[i] == 0) {
        ++c;
        continue;
      }
      ++height[static_cast<std::size_t>(c)];
      top[static_cast<std::size_t>(c)] = static_cast<unsigned char>(key[i]);
    }
    std::array<bool, FlatBoard::kCells> takes{};
    for (int to = 0; to < cells_; ++to) {
      const int h = height[static_cast<std::size_t>(to)];
      takes[static_cast<std::size_t>(to)] =
          h == 0 || (h < Board::kMaxStack && facts_[top[static_cast<std::size_t>(to)] - 1u].takesDrop);
    }
    for (int from = 0; from < cells_; ++from) {
      const int hf = height[static_cast<std::size_t>(from)];
      if (hf == 0) continue;
      const unsigned char piece = top[static_cast<std::size_t>(from)];
      if (!facts_[piece - 1u].movable) continue;
      const Hash lifted = mix(hash, z(from, hf - 1, piece));
      for (int to = 0; to < cells_; ++to) {
        if (to == from || !takes[static_cast<std::size_t>(to)]) continue;
        const Move m{{from % size_, from / size_}, {to % size_, to / size_}};
        if (!f(m, mix(lifted, z(to, height[static_cast<std::size_t>(to)], piece)), from, to)) return;
      }
    }
  }

  SolveLimits limits_;
  int size_ = 5;
  int cells_ = 25;
  std::size_t keyLength_ = 0;
  std::map<Piece, int, bool (*)(const Piece&, const Piece&)> ids_{
      [](const Piece& a, const Piece& b) { return a.name != b.name ? a.name < b.name : a.code < b.code; }};
  std::vector<PieceFacts> facts_;
  std::vector<std::uint64_t> zobrist_;
  std::vector<State> states_;
  std::vector<char> arena_;
  struct Slot {
    std::uint64_t hash = 0;  // the second half, to skip most states without touching them
    std::uint32_t id = kNone;
  };
  std::vector<Slot> slots_;
  std::vector<Hash> seen_;  // boards one past par that do not complete
};

}  // namespace

namespace {

// Boards of at most 7x7 cells and stacks of seven; piece ids are one byte
// each, so at most 255 different pieces: beyond that the board is no puzzle.
bool searchable(const Board& b) {
  if (b.size < 1 || b.size * b.size > FlatBoard::kCells || b.cells.size() != static_cast<std::size_t>(b.size * b.size))
    return false;
  std::set<std::pair<std::string, std::string>> kinds;
  for (const auto& stack : b.cells) {
    if (stack.size() > static_cast<std::size_t>(Board::kMaxStack)) return false;
    for (const Piece& p : stack) kinds.insert({p.name, p.code});
  }
  return kinds.size() <= 255;
}

}  // namespace

Solution solve(const Board& start, const SolveLimits& limits) {
  if (!searchable(start)) return {};
  Search s(start, limits);
  return s.run();
}

Solution solveToward(const Board& start, const Board& goal, const SolveLimits& limits) {
  if (!searchable(start) || !searchable(goal) || start.size != goal.size) return {};
  Search s(start, limits);
  return s.runToward(goal);
}

std::optional<Move> nextMoveToward(const Board& start, const Board& goal, const SolveLimits& limits) {
  const Solution s = solveToward(start, goal, limits);
  if (!s.solved || s.moves.empty()) return std::nullopt;
  return s.moves.front();
}

std::optional<Move> nextMove(const Board& start, const SolveLimits& limits) {
  SolveLimits l = limits;
  l.countSolutions = false;
  const Solution s = solve(start, l);
  if (!s.solved || s.moves.empty()) return std::nullopt;
  return s.moves.front();
}

}  // namespace fontanal::levelgen
