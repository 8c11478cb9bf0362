#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/save.h"

namespace fontanal {

// A board as text for the makers' command line:
//   {"level": N, "pieces": [{"name": "...", "x": f, "y": f, "z": f, "code": "N"}, ...]}
// Coordinates print in the shortest form that reads back to the same float;
// NaN and the infinities, which JSON numbers cannot hold, print as the
// strings "NaN", "Infinity" and "-Infinity" (a NaN's sign and payload are
// not kept). A null name or code prints as
// null. Lists of unequal length give as many pieces as the longest list, the
// pieces past a list's end lacking that key; a record without codes has no
// "code" key at all.
std::string saveToJson(const Save& save);

struct SaveFromJson {
  std::optional<Save> save;
  std::string error;

  explicit operator bool() const { return save.has_value(); }
};

// Reads the text saveToJson writes. A "code" missing from every piece gives
// a record without codes (unless there are no pieces: an empty board keeps
// its codes list); missing from only some, those codes are "N". A "name" or
// coordinate may be missing only from a tail of the pieces (a short list).
SaveFromJson saveFromJson(std::string_view text);

}  // namespace fontanal
