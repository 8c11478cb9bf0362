#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/piece_names.h"
#include "core/save.h"
#include "engine/math.h"

namespace fontanal {

// One piece a level file's record asks for, as the board builder clones it.
struct PlannedPiece {
  std::size_t entry = 0;     // its entry in the record
  std::string templateName;  // the first template, in list order, whose name the entry's contains
  std::string name;          // the entry's full name; a coloured clone takes it
  engine::Vec3 position{0};  // cloned there with no rotation
  int colour = 0;            // 1..4, or 0 for an uncoloured piece
  std::string code = "N";    // "N" leaves the template's flags
  NameFamily family = NameFamily::NoConfiguration;  // whose code table reads `code`
  bool waterTarget = false;
};

// The pieces to build from a record, worked out from the names alone: no
// engine, no scene, no clone.
struct BoardPlan {
  std::vector<PlannedPiece> pieces;  // in file order
  // Water targets among the entries taken, whether or not a template
  // matched them.
  int waterTargets = 0;
  // Entries refused because their cell already held the most levels a stack
  // has, or because the board already held the most pieces a board has.
  int refusedStack = 0;
  int refusedBoard = 0;
};

// How many entries from the first a board is built from: an entry without a
// name or a real (finite) position ends the board.
std::size_t buildableEntries(const Save& save);

// The board of `save` with templates `names` in scan order. `standing` holds
// the positions of pieces already on the table, which fill their cells'
// stacks and the board's count first (a build beside a board cleared this
// frame). Entries far off any cell build nothing and count nothing.
BoardPlan planBoard(const Save& save, std::span<const std::string> names, std::span<const engine::Vec3> standing = {});

}  // namespace fontanal
