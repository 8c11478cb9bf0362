#pragma once
// What the water does on a board, predicted without the engine: which
// targets fill and whether the level completes. The generator trusts this
// only where the game's outcome cannot depend on timing; everything else is
// reported as ambiguous and never shipped.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "levelgen/board.h"

namespace fontanal::levelgen {

// Facts of one template as the water sees it, read from its saved name.
// Sides are numbered 1..4 as in the template names (index 0 unused).
struct PieceFacts {
  bool known = false;        // false: a name the model does not know (treat the board as ambiguous)
  bool fountain = false;     // pours from `pours` without being fed
  bool open[5] = {};         // sides water may enter or leave by
  bool pours[5] = {};        // fountains: the sides they pour toward
  bool centreInlet = false;  // takes a fall from above into its centre
  int colour = 0;            // 0 colourless (takes any colour), 1..4
  bool target = false;       // counts toward requiredFuentes
  bool movable = false;      // a player may lift it (with the code applied)
  bool takesDrop = false;    // another piece may be stacked on it
  bool block = false;        // carries no water at all (blocks, stones)

  // Added for the simulation; derived from the same template facts.
  std::string templateName;   // the catalogue template the name matches ("" when none)
  bool cascades = false;      // its open (or pouring) sides fall onto lower neighbours
  bool sideScan = false;      // taps, straights, switch blocks: find water at their sides, never from above
  bool older = false;         // older inlets with delayed takeovers: the model does not predict them
  bool threeColours = false;  // the older three-colour pools: red, which they do not know, passes
                              // for the last colour an inlet saw, so it fills them after their own
  bool filters() const { return colour != 0 && !fountain; }  // takes only its own colour
};

// Every template name of the catalogue the model knows, in matching order
// (a name contained in another comes after it).
const std::vector<std::string>& knownTemplateNames();

PieceFacts factsOf(const Piece& piece);

// The outcome of letting the water run until it rests.
struct WaterResult {
  bool ambiguous = false;              // outcome may depend on timing: do not ship
  std::string why;                     // for ambiguous or unknown boards, a short reason
  int requiredFuentes = 0;             // targets on the board
  int filled = 0;                      // targets that end full
  std::vector<CellPos> filledTargets;  // with their stack level in `filledLevels`
  std::vector<int> filledLevels;
  std::vector<CellPos> fedCells;  // every piece that ends with water, with its level in `fedLevels`
  std::vector<int> fedLevels;
  bool falls = false;  // some water reached a piece by falling into its centre
  bool complete() const { return !ambiguous && requiredFuentes > 0 && filled >= requiredFuentes; }
};

WaterResult simulate(const Board& board);

// The same on a board already turned into facts, for callers that simulate
// many boards of the same pieces: piece(cell, level) for level < height[cell],
// cells numbered as Board::cells. With `detail` false only ambiguous,
// requiredFuentes and filled are filled in (no lists, no reasons).
struct FlatBoard {
  static constexpr int kCells = 49;
  int size = 5;
  std::array<std::uint8_t, kCells> height{};
  std::array<const PieceFacts*, kCells * Board::kMaxStack> pieces{};
  const PieceFacts*& piece(int cell, int level) {
    return pieces[static_cast<std::size_t>(cell * Board::kMaxStack + level)];
  }
  const PieceFacts* piece(int cell, int level) const {
    return pieces[static_cast<std::size_t>(cell * Board::kMaxStack + level)];
  }
};
WaterResult simulate(const FlatBoard& board, bool detail = true);

// Every move a player can make on `board`: lift the top piece of a stack when
// it is movable, drop it on another cell (empty, or on a top that takes drops),
// within kMaxStack levels.
std::vector<Move> legalMoves(const Board& board);

// `board` after `move` (the move must be legal).
Board apply(const Board& board, const Move& move);

}  // namespace fontanal::levelgen
