#pragma once
// Boards for tests, written as a list of placed pieces.
#include <string>
#include <vector>

#include "levelgen/board.h"

namespace fontanal::levelgen::testing {

struct Placed {
  int col, row;
  std::string name;
  std::string code = "N";
};

// Pieces of one cell stack in the order given.
inline Board boardOf(int size, const std::vector<Placed>& pieces) {
  Board b(size);
  for (const Placed& p : pieces) b.at({p.col, p.row}).push_back({p.name, p.code});
  return b;
}

}  // namespace fontanal::levelgen::testing
