#pragma once
// Random boards of every pack's kinds, from a seed, for proving the model
// against the game.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "levelgen/board.h"
#include "levelgen/model.h"

namespace fontanal::testing {

using levelgen::Board;
using levelgen::CellPos;
using levelgen::factsOf;
using levelgen::Piece;
using levelgen::PieceFacts;

inline const char* const kColourName[5] = {"", "Azul", "Verde", "Violeta", "Rojo"};

// Boards of every pack's kinds: fountains of several colours (some raised on
// blocks, so they fall), channels of every shape, centre channels, coloured
// and colourless targets, pools of every kind, blocks and stacks, taps,
// straights and switch blocks. Dense enough that water meets most pieces.
class RandomBoards {
 public:
  explicit RandomBoards(std::uint32_t seed) : rng_(seed) {}

  Board next() {
    // Every few boards a tall one: fountains high on stacks, falls of
    // every height, pieces several levels up.
    tall_ = pick(3) == 0;
    const int size = 5 + pick(3);
    Board b(size);
    // Boards that hold taps, straights and switch blocks use blue only: that
    // keeps the stream of boards the random-move drags were checked on (with
    // every colour the model and the game also agree on them: 1,169 of 1,200
    // boards, 0 disagreeing, 31 ambiguous; the shipped pack 5 proves colours
    // through them in the game).
    const bool scanned = pick(5) == 0;
    const int colours = scanned ? 1 : 1 + pick(4);
    std::vector<int> palette;
    for (int c = 1; c <= 4; ++c) palette.push_back(c);
    if (!scanned) std::shuffle(palette.begin(), palette.end(), rng_);
    palette.resize(static_cast<std::size_t>(colours));
    auto colour = [&] { return palette[static_cast<std::size_t>(pick(colours))]; };

    const int cells = size * size;
    const int fountains = 1 + pick(colours > 1 ? 4 : 3);
    // Now and then the fountains stand close, so their waters meet.
    const bool close = colours > 1 && pick(2) == 0;
    const CellPos centre{pick(size), pick(size)};
    for (int i = 0; i < fountains; ++i) {
      CellPos at{pick(size), pick(size)};
      if (close)
        at = {std::clamp(centre.col + pick(5) - 2, 0, size - 1), std::clamp(centre.row + pick(5) - 2, 0, size - 1)};
      auto& stack = b.at(at);
      if (!stack.empty()) continue;
      for (int k = tall_ ? pick(7) : pick(4) == 0 ? 1 + pick(2) : 0; k > 0; --k) stack.push_back({"BloqueFijo", "Y"});
      static const char* kSides[] = {"1_1",  "1_2",  "1_3",   "1_4",   "2_13",  "2_24",  "2_12",  "2_23",
                                     "2_34", "2_41", "3_123", "3_234", "3_341", "3_412", "4_1234"};
      static const char* kFamilies[] = {"Hierba", "Tierra", "Bloque"};
      std::string name = pick(6) == 0 ? "LadrilloFuente_" + std::to_string(1 + pick(4))
                                      : std::string(kFamilies[pick(3)]) + kSides[pick(15)];
      stack.push_back({name + kColourName[colour()], "Y"});
    }
    // Networks: from every fountain, pieces that water may run into, often
    // open on the facing side, now and then at another height.
    for (int c = 0; c < cells; ++c) {
      const auto stack = b.cells[static_cast<std::size_t>(c)];
      if (stack.empty() || !factsOf(stack.back()).fountain) continue;
      grow(b, {c % size, c / size}, static_cast<int>(stack.size()) - 1, 6 + pick(6), colour, scanned);
    }
    const int pieces = cells * (10 + pick(25)) / 100;
    for (int i = 0; i < pieces; ++i) {
      auto& stack = b.cells[static_cast<std::size_t>(pick(cells))];
      if (static_cast<int>(stack.size()) >= (tall_ ? Board::kMaxStack : 3)) continue;
      if (!stack.empty() && !factsOf(stack.back()).takesDrop) continue;
      // Water pieces stand on blocks or channels now and then.
      if (stack.empty() && pick(5) == 0)
        stack.push_back({pick(2) ? "BloqueFijo" : "CanalRecto13", pick(2) ? "Y" : "N"});
      stack.push_back(randomPiece(colour(), scanned));
    }
    return b;
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

  static CellPos step(CellPos p, int k) {
    return k == 1   ? CellPos{p.col - 1, p.row}
           : k == 2 ? CellPos{p.col, p.row + 1}
           : k == 3 ? CellPos{p.col + 1, p.row}
                    : CellPos{p.col, p.row - 1};
  }

  // From the piece at (p, level), puts pieces beside its open sides and
  // goes on from them, `budget` pieces in all.
  template <class Colour>
  void grow(Board& b, CellPos p, int level, int budget, Colour& colour, bool scanned) {
    std::vector<std::pair<CellPos, int>> todo = {{p, level}};
    while (!todo.empty() && budget > 0) {
      const auto [at, lv] = todo.back();
      todo.pop_back();
      const PieceFacts f = factsOf(b.at(at)[static_cast<std::size_t>(lv)]);
      for (int k = 1; k <= 4 && budget > 0; ++k) {
        if (!(f.fountain ? f.pours[k] : f.open[k]) || pick(4) == 0) continue;
        const CellPos q = step(at, k);
        if (!b.inside(q) || !b.at(q).empty()) continue;
        auto& stack = b.at(q);
        // Mostly the same level; sometimes one lower (a fall) or raised.
        const int drop = tall_ ? pick(7) - 1 : pick(4) == 0 ? 1 : pick(6) == 0 ? -1 : 0;
        const int target = std::clamp(lv - drop, 0, Board::kMaxStack - 1);
        for (int i = 0; i < target; ++i)
          stack.push_back({pick(3) ? "BloqueFijo" : "CanalRecto24", pick(2) ? "Y" : "N"});
        stack.push_back(randomPiece(colour(), scanned));
        --budget;
        todo.push_back({q, target});
      }
    }
  }

  Piece randomPiece(int c, bool scanned) {
    const std::string col = "Col" + std::to_string(c);
    const std::string code = pick(3) == 0 ? "Y" : "N";
    switch (pick(scanned ? 11 : 10)) {
      case 0:
        return {pick(2) ? "CanalRecto13" : "CanalRecto24", code};
      case 1:
        return {std::string("CanalGiro") + (const char*[]){"12", "23", "34", "41"}[pick(4)], code};
      case 2:
        return {std::string("CanalT") + (const char*[]){"123", "234", "341", "412"}[pick(4)], code};
      case 3:
        return {"CanalCruz", code};
      case 4:
        return {"CanalCentro" + std::to_string(1 + pick(4)), code};
      case 5:
        return {"CuFuenteT" + std::to_string(2 + pick(5)) + (pick(4) ? col : ""), "N"};
      case 6:
        return {(const char*[]){"CubFuenteG1", "CubFuenteG2", "CubFuenteB1"}[pick(3)] + col, "N"};
      case 7:
        return {c <= 3 && pick(3) == 0 ? "CubaFuente3" + col : "CubFuenteG1" + col, "N"};
      case 8:
        return {(const char*[]){"BloqueFijo", "BloquePilars", "BloqueTierraFijo", "BloqueHFijo", "PiedraFuente7",
                                "LadrilloLateral1", "PiedraFuente5", "BloqueCanal13"}[pick(8)],
                code};
      case 9:
        return {pick(2) ? "CanalT123" : "CanalCruz", code};
      default:
        return {(const char*[]){"Grifo", "RectaCascada13", "Interruptor13"}[pick(3)], code};
    }
  }

  std::mt19937 rng_;
  bool tall_ = false;
};

inline std::string describe(const Board& b) {
  std::string o = std::to_string(b.size) + "x" + std::to_string(b.size) + ":";
  for (int c = 0; c < b.size * b.size; ++c)
    for (std::size_t k = 0; k < b.cells[static_cast<std::size_t>(c)].size(); ++k) {
      const Piece& p = b.cells[static_cast<std::size_t>(c)][k];
      o += " " + p.name + "/" + p.code + "@(" + std::to_string(c % b.size) + "," + std::to_string(c / b.size) + "," +
           std::to_string(k) + ")";
    }
  return o;
}

}  // namespace fontanal::testing
