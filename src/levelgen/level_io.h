#pragma once
// Boards to and from level files: the record the game reads (core/save.h),
// its binary form (core/nrbf_*) and its readable form (core/save_json.h).
#include <optional>
#include <string>
#include <vector>

#include "core/save.h"
#include "levelgen/board.h"

namespace fontanal::levelgen {

struct BoardFromSave {
  Board board;
  // Entries that do not sit on a cell of the board at a whole level, with a
  // short reason each ("entry 3 'CanalRecto13' at (5, 3.95, 7): off the grid").
  // They are left out of `board`.
  std::vector<std::string> problems;
  bool ok() const { return problems.empty(); }
};

// The board a level record holds. The size is the smallest of 5, 6, 7 whose
// cells hold every position (a 5x5 board's cells run from -20, a 7x7's from -60);
// pieces of one cell stack by height, and a gap in a stack is a problem.
BoardFromSave boardFromSave(const Save& save);
BoardFromSave boardFromSave(const Save& save, int size);

// The record of a board, pieces in cell order (row, then column, bottom up).
Save saveFromBoard(const Board& board, int level);

// A level file by path: binary (.bytes) or its JSON source (.json, the shape
// of levels/*.json). nullopt with `error` set when it cannot be read.
std::optional<Save> readLevel(const std::string& path, std::string* error = nullptr);

}  // namespace fontanal::levelgen
