#include "core/board_plan.h"

#include <cmath>
#include <map>
#include <utility>

#include "core/geometry.h"

namespace fontanal {

namespace {

using Cell = std::pair<long long, long long>;

Cell cellOf(const engine::Vec3& p) {
  return {std::llround(p.x / geometry::kCell), std::llround(p.z / geometry::kCell)};
}

}  // namespace

std::size_t buildableEntries(const Save& save) {
  std::size_t i = 0;
  for (; i < save.pieza.size(); ++i) {
    if (!save.pieza[i] || !save.hasPosition(i)) break;
    if (!std::isfinite(save.positionx[i]) || !std::isfinite(save.positiony[i]) || !std::isfinite(save.positionz[i]))
      break;
  }
  return i;
}

BoardPlan planBoard(const Save& save, std::span<const std::string> names, std::span<const engine::Vec3> standing) {
  BoardPlan plan;
  // No board holds more than seven levels on a cell, nor more pieces than a
  // full 7x7 board of such stacks: a file asking for more is refused past
  // that, rather than piling up pieces without end.
  std::map<Cell, int> perCell;
  int placed = 0;
  for (const engine::Vec3& p : standing) {
    ++perCell[cellOf(p)];
    ++placed;
  }
  const std::size_t n = buildableEntries(save);
  for (std::size_t i = 0; i < n; ++i) {
    const engine::Vec3 pos(save.positionx[i], save.positiony[i], save.positionz[i]);
    if (std::fabs(pos.x) > 1e6f || std::fabs(pos.z) > 1e6f) continue;  // no cell there
    int& onCell = perCell[cellOf(pos)];
    if (onCell >= geometry::kMaxStackLevels) {
      ++plan.refusedStack;
      continue;
    }
    if (placed >= geometry::kMaxBoardPieces) {
      ++plan.refusedBoard;
      continue;
    }
    ++onCell;
    ++placed;

    const std::string& name = *save.pieza[i];
    const bool target = isWaterTarget(name);
    if (target) ++plan.waterTargets;
    const auto match = matchTemplate(name, names);
    if (!match) continue;
    PlannedPiece piece;
    piece.entry = i;
    piece.templateName = names[*match];
    piece.name = name;
    piece.position = pos;
    piece.colour = colourOf(name);
    piece.code = save.codeAt(i);
    piece.family = nameFamilyOf(name);
    piece.waterTarget = target;
    plan.pieces.push_back(std::move(piece));
  }
  return plan;
}

}  // namespace fontanal
