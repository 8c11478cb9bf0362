/*
 * Converts between level records, boards and level files. A file's bytes become a Save by way of
 * the JSON or the binary reader, and boardFromSave then turns its float positions into cells and
 * stack levels, while saveFromBoard goes the other way. Entries that do not fit are reported as
 * problems and left out, so one bad entry does not stop the rest from loading.
 */
#include "levelgen/level_io.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "core/geometry.h"
#include "core/nrbf_reader.h"
#include "core/save_json.h"

namespace fontanal::levelgen {

namespace {

// Positions come from floats written by the game or by hand: allow a little slack.
constexpr float kSlack = 0.05f;

// The remainder is scaled back by stepSize so that the slack is a distance in the save's own
// units: with first at -20, -20.04 gives index 0 and -20.06 gives nothing. The result may be
// negative, so callers check the range.
std::optional<int> wholeIndex(float v, float first, float stepSize) {
  const float i = (v - first) / stepSize;
  const float r = std::round(i);
  // NaN compares false with the slack, so without the finite test it would get through to the
  // cast.
  if (!std::isfinite(i) || std::abs(i - r) * stepSize > kSlack) return std::nullopt;
  return static_cast<int>(r);
}

std::string describe(const Save& s, std::size_t i) {
  std::ostringstream o;
  o << "entry " << i << " '" << (s.pieza[i] ? *s.pieza[i] : std::string("(null)")) << "'";
  if (s.hasPosition(i)) o << " at (" << s.positionx[i] << ", " << s.positiony[i] << ", " << s.positionz[i] << ")";
  return o.str();
}

// Only the low edge decides, with slack: a lowest coordinate of -20.03 still gives 5. Positions
// too far the other way are left for boardFromSave to report.
int sizeFor(const Save& save) {
  float lowest = geometry::kLastCell;
  for (std::size_t i = 0; i < save.pieza.size(); ++i)
    if (save.hasPosition(i)) lowest = std::min({lowest, save.positionx[i], save.positionz[i]});
  if (lowest >= geometry::kFirstCell5 - kSlack) return 5;
  if (lowest >= geometry::kFirstCell6 - kSlack) return 6;
  return 7;
}

}  // namespace

BoardFromSave boardFromSave(const Save& save) { return boardFromSave(save, sizeFor(save)); }

BoardFromSave boardFromSave(const Save& save, int size) {
  BoardFromSave out;
  out.board = Board(size);
  const float first = out.board.firstCell();
  // Cell -> level -> piece, so file order does not matter.
  std::map<int, std::map<int, std::pair<Piece, std::size_t>>> stacks;
  for (std::size_t i = 0; i < save.pieza.size(); ++i) {
    if (!save.pieza[i]) {
      out.problems.push_back(describe(save, i) + ": no name");
      continue;
    }
    if (!save.hasPosition(i)) {
      out.problems.push_back(describe(save, i) + ": no position");
      continue;
    }
    const auto col = wholeIndex(save.positionx[i], first, geometry::kCell);
    const auto row = wholeIndex(save.positionz[i], first, geometry::kCell);
    const auto level = wholeIndex(save.positiony[i], geometry::kGroundRootY, geometry::kLevel);
    if (!col || !row || !level) {
      out.problems.push_back(describe(save, i) + ": off the grid");
      continue;
    }
    const CellPos p{*col, *row};
    if (!out.board.inside(p) || *level < 0 || *level >= Board::kMaxStack) {
      out.problems.push_back(describe(save, i) + ": outside the board");
      continue;
    }
    // Keyed as Board::cells is indexed: on a 5x5 board, column 3 of row 2 is 13.
    auto& cell = stacks[p.row * size + p.col];
    // The first entry in file order keeps a contested place.
    if (cell.count(*level)) {
      out.problems.push_back(describe(save, i) + ": shares its place with entry " +
                             std::to_string(cell[*level].second));
      continue;
    }
    cell[*level] = {Piece{*save.pieza[i], save.codeAt(i)}, i};
  }
  for (auto& [index, levels] : stacks) {
    auto& stack = out.board.cells[static_cast<std::size_t>(index)];
    for (auto& [level, entry] : levels) {
      // The map yields levels in ascending order. With levels 0, 2 and 3, the stack stays at size
      // 1 after the first, so both 2 and 3 are reported.
      if (level != static_cast<int>(stack.size())) {
        out.problems.push_back(describe(save, entry.second) + ": stands on nothing (a gap below it)");
        continue;
      }
      stack.push_back(entry.first);
    }
  }
  return out;
}

Save saveFromBoard(const Board& board, int level) {
  Save s;
  s.level = level;
  for (int row = 0; row < board.size; ++row)
    for (int col = 0; col < board.size; ++col) {
      const CellPos p{col, row};
      const auto& stack = board.at(p);
      // The arrays grow together, since entry i is read across all of them.
      for (std::size_t k = 0; k < stack.size(); ++k) {
        s.pieza.emplace_back(stack[k].name);
        s.positionx.push_back(board.cellX(p));
        s.positiony.push_back(geometry::rootY(static_cast<int>(k)));
        s.positionz.push_back(board.cellZ(p));
        s.fijo.emplace_back(stack[k].code);
      }
    }
  return s;
}

std::optional<Save> readLevel(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read '" + path + "'";
    return std::nullopt;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The length test comes first because size() - 5 would wrap on a shorter path. The match is
  // case-sensitive, so ".JSON" goes to the binary reader.
  const bool json = path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
  if (json) {
    SaveFromJson r = saveFromJson(bytes);
    if (!r) {
      if (error) *error = path + ": " + r.error;
      return std::nullopt;
    }
    return std::move(r.save);
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  LevelFileRead r = readLevelFile(std::span<const std::uint8_t>(data, bytes.size()));
  if (!r) {
    if (error) *error = path + ": " + r.error;
    return std::nullopt;
  }
  return std::move(r.save);
}

}  // namespace fontanal::levelgen
