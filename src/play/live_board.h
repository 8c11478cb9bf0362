#pragma once
#include <optional>

#include "core/save.h"
#include "engine/math.h"
#include "levelgen/board.h"

namespace fontanal {

// The board on the table as the level tools see it: each piece's cell from
// its x and z, its place in the stack from its height, its saved name and
// code. nullopt when a piece stands off the grid or between levels (a piece
// in the air, a stack with a gap): such a board has no plain-data form.
std::optional<levelgen::Board> liveBoard(const Save& pieces, int size);

// World position of a piece's root standing `level` levels up on `cell`.
engine::Vec3 rootOf(const levelgen::Board& board, levelgen::CellPos cell, int level);

}  // namespace fontanal
