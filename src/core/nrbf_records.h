#pragma once
#include <cstdint>

// The byte values of a level file's binary format that both the reader and
// the writer use: record types, member (binary) types and primitive types.
namespace fontanal::nrbf {

// Record type: the first byte of every record.
enum : std::uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleString = 17,
};

// The record types that hold an object of their own (a class, a string, an
// array), as opposed to references, nulls, libraries and framing.
inline constexpr std::uint32_t kObjectRecords = 1u << kClassWithId | 1u << kSystemClassWithMembersAndTypes |
                                                1u << kClassWithMembersAndTypes | 1u << kBinaryObjectString |
                                                1u << kArraySinglePrimitive | 1u << kArraySingleString;
constexpr bool isObjectRecord(std::uint8_t type) { return type < 32 && ((kObjectRecords >> type) & 1u) != 0; }

// Binary type of a class member; the reader refuses anything past the last.
enum : std::uint8_t {
  kTypePrimitive = 0,
  kTypeSystemClass = 3,
  kTypeClass = 4,
  kTypeStringArray = 6,
  kTypePrimitiveArray = 7,
  kLastBinaryType = 7,
};

// Primitive types a level file holds, and the two of variable size.
enum : std::uint8_t { kPrimChar = 3, kPrimDecimal = 5, kPrimInt32 = 8, kPrimSingle = 11 };

}  // namespace fontanal::nrbf
