#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/save.h"

namespace fontanal {

// The three fixed identity strings every writer of level files reproduces.
// Readers ignore them.
inline constexpr std::string_view kSaveLibraryName =
    "Fontanal.Levels, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kStringListClassName =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kFloatListClassName =
    "System.Collections.Generic.List`1[[System.Single, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// Serializes a board as a level file (MS-NRBF) with the fixed record order and
// object numbering every level file uses. A record with hasFijo false gets the
// layout without codes. Each list is written with its own count, so short
// lists and null names or codes survive a write and read back.
// Throws std::length_error for a list longer than an int32 count can state.
std::vector<std::uint8_t> writeLevelFile(const Save& save);

// Capacity of the element array written for a list of `size` entries:
// 0 when empty, else the smallest of 4, 8, 16 ... that holds them.
std::int32_t listCapacityFor(std::int32_t size);

}  // namespace fontanal
