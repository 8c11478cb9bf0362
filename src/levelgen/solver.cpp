#include "levelgen/solver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

#include "levelgen/model.h"

namespace fontanal::levelgen {

namespace {

// Breadth-first over boards. A board is keyed by its stacks written as
// piece ids (one byte each, 1-based) with a 0 closing every cell, so equal
// boards meet whichever moves led to them; a Zobrist hash, updated per move,
// finds the key in an open-addressed table.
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
        zobrist_.resize(static_cast<std::size_t>(cells_ * Board::kMaxStack) * (facts_.size() + 1));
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
        for (int d = 0; !layer.empty(); ++d) {
            const bool lastLayer = par >= 0;  // expanding layer par, for the par + 1 counts
            if (!lastLayer && d >= limits_.maxDepth) break;
            std::vector<std::uint32_t> next;
            bool found = false;
            // Pass 1: new boards, and moves within the layer (N1).
            for (std::uint32_t p : layer) {
                if (states_[p].complete) continue;
                forEachMove(p, [&](const Move& m, std::uint64_t h, const std::string& key) {
                    const std::uint32_t it = find(h, key);
                    if (it == kNone) {
                        if (states_.size() >= limits_.maxNodes) {
                            limited = true;
                            return false;
                        }
                        const std::uint32_t s = add(key, h, p, m, d + 1);
                        next.push_back(s);
                        if (states_[s].complete) found = true;
                        return !(found && !limits_.countSolutions);
                    }
                    if (limits_.countSolutions && states_[it].depth == d)
                        states_[it].n1 = addCapped(states_[it].n1, states_[p].n0);
                    return true;
                });
                if (limited || (found && !limits_.countSolutions)) break;
            }
            // Pass 2: moves into the next layer (N0, N1).
            if (limits_.countSolutions && !limited)
                for (std::uint32_t p : layer) {
                    if (states_[p].complete) continue;
                    forEachMove(p, [&](const Move&, std::uint64_t h, const std::string& key) {
                        const std::uint32_t it = find(h, key);
                        if (it != kNone && states_[it].depth == d + 1) {
                            State& s = states_[it];
                            s.n0 = addCapped(s.n0, states_[p].n0);
                            s.n1 = addCapped(s.n1, states_[p].n1);
                        }
                        return true;
                    });
                }
            if (lastLayer || limited) break;
            if (found) {
                par = d + 1;
                if (!limits_.countSolutions) break;
            }
            layer = std::move(next);
        }
        sol.nodes = states_.size();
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
            sol.moves.push_back(states_[i].move);
            if (states_[i].ambiguous) sol.ambiguousOnPath = true;
        }
        std::reverse(sol.moves.begin(), sol.moves.end());
        if (!limits_.countSolutions) sol.solutionsAtPar = sol.solutionsAtParPlus1 = 0;
        return sol;
    }

 private:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    struct State {
        std::uint64_t hash;
        std::uint32_t parent;
        Move move;
        int depth;
        bool complete;
        bool ambiguous;
        std::uint64_t n0, n1;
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

    std::uint64_t z(int cell, int level, int id) const {
        return zobrist_[(static_cast<std::size_t>(cell * Board::kMaxStack + level)) * (facts_.size() + 1) +
                        static_cast<std::size_t>(id)];
    }
    std::uint64_t hashOf(const std::string& key) const {
        std::uint64_t h = 0;
        int c = 0, level = 0;
        for (char ch : key) {
            if (ch == 0) {
                ++c;
                level = 0;
                continue;
            }
            h ^= z(c, level++, static_cast<unsigned char>(ch));
        }
        return h;
    }
    const char* keyOf(std::uint32_t s) const { return arena_.data() + static_cast<std::size_t>(s) * keyLength_; }

    // Open addressing on the hash; keys are compared in full, so distinct
    // boards never merge.
    std::uint32_t find(std::uint64_t h, const std::string& key) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(h >> 20) & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.id == kNone) return kNone;
            if (s.hash == h && std::memcmp(keyOf(s.id), key.data(), keyLength_) == 0) return s.id;
        }
    }
    void insert(std::uint32_t id) {
        const std::size_t mask = slots_.size() - 1;
        const std::uint64_t h = states_[id].hash;
        std::size_t i = static_cast<std::size_t>(h >> 20) & mask;
        while (slots_[i].id != kNone) i = (i + 1) & mask;
        slots_[i] = {h, id};
    }

    std::uint32_t add(const std::string& key, std::uint64_t h, std::uint32_t parent, const Move& m, int depth) {
        const auto id = static_cast<std::uint32_t>(states_.size());
        const WaterResult w = simulate(flatBoard(key), false);
        states_.push_back({h, parent, m, depth, w.complete(), w.ambiguous, depth == 0 ? 1u : 0u, 0});
        arena_.insert(arena_.end(), key.begin(), key.end());
        if (states_.size() * 2 > slots_.size()) {
            slots_.assign(slots_.size() * 2, Slot{});
            for (std::uint32_t s = 0; s < states_.size(); ++s) insert(s);
        } else {
            insert(id);
        }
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

    // Calls f(move, hash and key of the board after it) for every legal
    // move from state p, while f returns true.
    template <class F>
    void forEachMove(std::uint32_t p, F&& f) {
        const std::string key(keyOf(p), keyLength_);
        const std::uint64_t hash = states_[p].hash;
        // Where each cell's stack starts and ends in the key.
        std::array<int, FlatBoard::kCells> begin{}, end{};
        int c = 0;
        for (int i = 0; i < static_cast<int>(key.size()); ++i)
            if (key[static_cast<std::size_t>(i)] == 0) {
                end[static_cast<std::size_t>(c)] = i;
                if (++c < cells_) begin[static_cast<std::size_t>(c)] = i + 1;
            }
        auto topId = [&](int cell) { return static_cast<unsigned char>(key[static_cast<std::size_t>(end[static_cast<std::size_t>(cell)] - 1)]); };
        std::array<bool, FlatBoard::kCells> takes{};
        for (int to = 0; to < cells_; ++to) {
            const int height = end[static_cast<std::size_t>(to)] - begin[static_cast<std::size_t>(to)];
            takes[static_cast<std::size_t>(to)] =
                height == 0 || (height < Board::kMaxStack && facts_[topId(to) - 1u].takesDrop);
        }
        std::string next(keyLength_, '\0');
        for (int from = 0; from < cells_; ++from) {
            const int hf = end[static_cast<std::size_t>(from)] - begin[static_cast<std::size_t>(from)];
            if (hf == 0) continue;
            const unsigned char piece = topId(from);
            if (!facts_[piece - 1u].movable) continue;
            const std::uint64_t lifted = hash ^ z(from, hf - 1, piece);
            for (int to = 0; to < cells_; ++to) {
                if (to == from || !takes[static_cast<std::size_t>(to)]) continue;
                const int ht = end[static_cast<std::size_t>(to)] - begin[static_cast<std::size_t>(to)];
                // The key with the piece taken from `from` and put on `to`.
                const int ef = end[static_cast<std::size_t>(from)] - 1;  // index of the lifted piece
                const int et = end[static_cast<std::size_t>(to)];        // where it goes in
                std::size_t o = 0;
                for (int i = 0; i < static_cast<int>(key.size()); ++i) {
                    if (i == et) next[o++] = static_cast<char>(piece);
                    if (i != ef) next[o++] = key[static_cast<std::size_t>(i)];
                }
                const Move m{{from % size_, from / size_}, {to % size_, to / size_}};
                if (!f(m, lifted ^ z(to, ht, piece), next)) return;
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
        std::uint64_t hash = 0;
        std::uint32_t id = kNone;
    };
    std::vector<Slot> slots_;
};

}  // namespace

Solution solve(const Board& start, const SolveLimits& limits) {
    // Piece ids are one byte each; beyond that the board is no puzzle.
    Search s(start, limits);
    return s.run();
}

std::optional<Move> nextMove(const Board& start, const SolveLimits& limits) {
    SolveLimits l = limits;
    l.countSolutions = false;
    const Solution s = solve(start, l);
    if (!s.solved || s.moves.empty()) return std::nullopt;
    return s.moves.front();
}

}  // namespace fontanal::levelgen
