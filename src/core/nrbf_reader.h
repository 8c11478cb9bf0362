#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/save.h"

namespace fontanal {

// Outcome of reading a level file: the record, or why the file is unreadable.
struct LevelFileRead {
  std::optional<Save> save;
  std::string error;  // "unreadable: <reason>" when there is no record

  explicit operator bool() const { return save.has_value(); }
};

// Reads a level file (MS-NRBF). Accepts any well-formed stream built from the
// records level files use, not only the exact layout our writer produces:
// strings inline or by reference, class layouts reused through ClassWithId,
// null runs of any kind, libraries anywhere in the stream. The "Save"
// members are found by name; "fijo" may be absent or null (no codes), a
// position list may be absent or null (empty). Never trusts the bytes: every
// count is checked against what is left before anything is allocated.
LevelFileRead readLevelFile(std::span<const std::uint8_t> bytes);

}  // namespace fontanal
