/*
 * Turns saved world positions into a grid of stacks, and a cell and level back into a world
 * position. Pieces are first gathered per cell with their level, then sorted bottom up and checked
 * for gaps. One piece that does not fit makes the whole result nullopt, not a partial board.
 */
#include "play/live_board.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/geometry.h"

namespace fontanal {

namespace {
// Closer than this to a cell centre or a level counts as standing there.
constexpr float kSlack = 0.5f;
}  // namespace

std::optional<levelgen::Board> liveBoard(const Save& pieces, int size) {
  levelgen::Board board(size);
  // Per cell: (level, piece), sorted into a stack afterwards.
  std::vector<std::vector<std::pair<int, levelgen::Piece>>> stacks(board.cells.size());
  for (std::size_t i = 0; i < pieces.pieza.size(); ++i) {
    if (!pieces.pieza[i] || !pieces.hasPosition(i)) return std::nullopt;
    const float fx = (pieces.positionx[i] - board.firstCell()) / geometry::kCell;
    const float fz = (pieces.positionz[i] - board.firstCell()) / geometry::kCell;
    const float fk = (pieces.positiony[i] - geometry::rootY(0)) / geometry::kLevel;
    const levelgen::CellPos cell{static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fz))};
    const int level = static_cast<int>(std::lround(fk));
    // This must come before the cell indexes stacks below.
    if (!board.inside(cell) || level < 0 || level >= levelgen::Board::kMaxStack) return std::nullopt;
    // Rounding finds a nearest cell for any position, so the leftover is scaled back to world
    // units: with cells 20 apart, 0.03 of a cell is 0.6 and fails.
    if (std::fabs(fx - cell.col) * geometry::kCell > kSlack || std::fabs(fz - cell.row) * geometry::kCell > kSlack ||
        std::fabs(fk - level) * geometry::kLevel > kSlack)
      return std::nullopt;
    stacks[static_cast<std::size_t>(cell.row * size + cell.col)].push_back(
        {level, {*pieces.pieza[i], pieces.codeAt(i)}});
  }
  for (std::size_t c = 0; c < stacks.size(); ++c) {
    auto& s = stacks[c];
    std::sort(s.begin(), s.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < s.size(); ++k) {
      // Levels 0, 2 fail at k = 1 because 2 is not 1; levels 0, 0 fail there too.
      if (s[k].first != static_cast<int>(k)) return std::nullopt;  // a gap, or two pieces in one place
      board.cells[c].push_back(s[k].second);
    }
  }
  return board;
}

engine::Vec3 rootOf(const levelgen::Board& board, levelgen::CellPos cell, int level) {
  return engine::Vec3(board.cellX(cell), geometry::rootY(level), board.cellZ(cell));
}

}  // namespace fontanal
