#pragma once
// A board as plain data: the shared language of the board model, the solver
// and the pack generator. No engine, no scene: only names, cells and stacks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save.h"

namespace fontanal::levelgen {

// One piece as a level file holds it: its saved name (a template name,
// coloured pieces ending in "Col1".."Col4") and its one-character code.
struct Piece {
  std::string name;
  std::string code = "N";

  friend bool operator==(const Piece&, const Piece&) = default;
};

// A cell on the board; col runs along +x, row along +z, both from 0.
struct CellPos {
  int col = 0;
  int row = 0;

  friend bool operator==(const CellPos&, const CellPos&) = default;
};

// Sides as the template names number them: 1 -x, 2 +z, 3 +x, 4 -z.
constexpr int opposite(int side) { return side <= 2 ? side + 2 : side - 2; }

// The cell beyond side `side` of `p` (possibly off the board).
constexpr CellPos step(CellPos p, int side) {
  switch (side) {
    case 1:
      return {p.col - 1, p.row};
    case 2:
      return {p.col, p.row + 1};
    case 3:
      return {p.col + 1, p.row};
    default:
      return {p.col, p.row - 1};
  }
}

// A lift and a drop: the top piece of `from` goes onto the top of `to`
// (landing one level above what stands there, or on the cell itself).
struct Move {
  CellPos from;
  CellPos to;

  friend bool operator==(const Move&, const Move&) = default;
};

// A square board of 5, 6 or 7 cells a side; each cell a stack of at most
// kMaxStack pieces, bottom first (stack[k] stands on level k, root y 3.95 + 8k).
struct Board {
  static constexpr int kMaxStack = 7;

  int size = 5;
  std::vector<std::vector<Piece>> cells;  // size * size, index row * size + col

  Board() = default;
  explicit Board(int boardSize) : size(boardSize), cells(static_cast<std::size_t>(boardSize * boardSize)) {}

  std::vector<Piece>& at(CellPos p) { return cells[static_cast<std::size_t>(p.row * size + p.col)]; }
  const std::vector<Piece>& at(CellPos p) const { return cells[static_cast<std::size_t>(p.row * size + p.col)]; }
  bool inside(CellPos p) const { return p.col >= 0 && p.row >= 0 && p.col < size && p.row < size; }

  // World x (or z) of the first cell centre: -20 on 5x5, -40 on 6x6, -60 on 7x7.
  float firstCell() const { return 60.0f - 20.0f * static_cast<float>(size - 1); }
  float cellX(CellPos p) const { return firstCell() + 20.0f * static_cast<float>(p.col); }
  float cellZ(CellPos p) const { return firstCell() + 20.0f * static_cast<float>(p.row); }

  friend bool operator==(const Board&, const Board&) = default;
};

}  // namespace fontanal::levelgen
