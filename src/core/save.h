#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fontanal {

// The board record of a level file: one entry per piece, spread over parallel
// lists. The lists may differ in length (a file may hold short lists) and
// names and codes may be null, so the record keeps whatever a file holds and
// leaves the interpretation to the board builder.
struct Save {
  std::int32_t level = 0;
  std::vector<std::optional<std::string>> pieza;
  std::vector<float> positionx;
  std::vector<float> positiony;
  std::vector<float> positionz;
  // False for a file written without the "fijo" member at all.
  bool hasFijo = true;
  std::vector<std::optional<std::string>> fijo;

  // Code of entry i; a missing or null code reads as "N".
  std::string codeAt(std::size_t i) const;

  // True when entry i has all three coordinates.
  bool hasPosition(std::size_t i) const;

  // Field by field; floats compare by bit pattern, so two records are equal
  // exactly when they write the same bytes (NaN and -0 included).
  friend bool operator==(const Save& a, const Save& b);
};

}  // namespace fontanal
