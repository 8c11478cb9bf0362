/*
 * Bounds-checked reads of one entry from the record's parallel lists, and the record's equality.
 */
#include "core/save.h"

#include <bit>

namespace fontanal {

std::string Save::codeAt(std::size_t i) const {
  // With hasFijo false, codes still in the list are ignored; the bounds test must precede the
  // index.
  if (!hasFijo || i >= fijo.size() || !fijo[i]) return "N";
  return *fijo[i];
}

bool Save::hasPosition(std::size_t i) const {
  return i < positionx.size() && i < positiony.size() && i < positionz.size();
}

namespace {
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  // Without this check the loop would index b past its end.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  return true;
}
}  // namespace

bool operator==(const Save& a, const Save& b) {
  return a.level == b.level && a.pieza == b.pieza && sameBits(a.positionx, b.positionx) &&
         sameBits(a.positiony, b.positiony) && sameBits(a.positionz, b.positionz) && a.hasFijo == b.hasFijo &&
         a.fijo == b.fijo;
}

}  // namespace fontanal
