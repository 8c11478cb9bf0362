#include "core/nrbf_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/nrbf_records.h"

namespace fontanal {

namespace {

using namespace nrbf;

constexpr std::int32_t kLibraryId = 2;

// Writes into a buffer sized up front from the record, so a level file is
// built without regrowing; `room` grows it should the guess fall short.
class NrbfWriter {
 public:
  explicit NrbfWriter(std::size_t expected) : out_(expected) {}

  void byte(std::uint8_t b) { *room(1) = b; }
  void i32(std::int32_t v) { put32(room(4), static_cast<std::uint32_t>(v)); }
  void floats(const std::vector<float>& f) {
    std::uint8_t* p = room(4 * f.size());
    if constexpr (std::endian::native == std::endian::little) {
      if (!f.empty()) std::memcpy(p, f.data(), 4 * f.size());
    } else {
      for (float x : f) {
        put32(p, std::bit_cast<std::uint32_t>(x));
        p += 4;
      }
    }
  }
  void zeros(std::size_t n) { std::memset(room(n), 0, n); }
  // LengthPrefixedString: byte length in 7-bit groups, low group first.
  void string(std::string_view s) {
    std::uint8_t prefix[5];
    std::size_t k = 0;
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      prefix[k++] = static_cast<std::uint8_t>(n | 0x80);
      n >>= 7;
    }
    prefix[k++] = static_cast<std::uint8_t>(n);
    std::uint8_t* p = room(k + s.size());
    std::memcpy(p, prefix, k);
    if (!s.empty()) std::memcpy(p + k, s.data(), s.size());
  }
  void reference(std::int32_t id) {
    byte(kMemberReference);
    i32(id);
  }
  void nulls(std::int64_t count) {
    if (count <= 0) return;
    if (count == 1) {
      byte(kObjectNull);
    } else if (count <= 255) {
      byte(kObjectNullMultiple256);
      byte(static_cast<std::uint8_t>(count));
    } else {
      byte(kObjectNullMultiple);
      i32(static_cast<std::int32_t>(count));
    }
  }
  std::vector<std::uint8_t> take() {
    out_.resize(used_);
    return std::move(out_);
  }

 private:
  static void put32(std::uint8_t* p, std::uint32_t u) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(u >> (8 * k));
  }
  std::uint8_t* room(std::size_t n) {
    if (out_.size() - used_ < n) out_.resize(std::max(2 * out_.size(), used_ + n));
    std::uint8_t* p = out_.data() + used_;
    used_ += n;
    return p;
  }

  std::vector<std::uint8_t> out_;
  std::size_t used_ = 0;
};

// Ids of the codes written so far. A board uses two or three distinct codes,
// looked up along a short list; a record with many goes on to an ordered map.
class CodeIds {
 public:
  const std::int32_t* find(std::string_view code) const {
    if (many_.empty()) {
      for (const auto& [c, id] : few_)
        if (c == code) return &id;
      return nullptr;
    }
    auto it = many_.find(code);
    return it == many_.end() ? nullptr : &it->second;
  }
  void add(std::string_view code, std::int32_t id) {
    if (many_.empty() && few_.size() < kFew) {
      few_.emplace_back(code, id);
      return;
    }
    if (many_.empty()) many_.insert(few_.begin(), few_.end());
    many_.emplace(code, id);
  }

 private:
  static constexpr std::size_t kFew = 8;
  std::vector<std::pair<std::string_view, std::int32_t>> few_;
  std::map<std::string_view, std::int32_t> many_;
};

// Bytes the file will take, near enough: the fixed records, then about six
// bytes of record around each name or code and the float arrays at capacity.
std::size_t expectedSize(const Save& save) {
  std::size_t n = 1312;
  for (const auto* list : {&save.pieza, &save.fijo})
    for (const auto& s : *list) n += 6 + (s ? s->size() : 0);
  for (const auto* list : {&save.positionx, &save.positiony, &save.positionz})
    if (!list->empty()) n += 4 * std::bit_ceil(std::max<std::size_t>(list->size(), 4));
  // A first buffer, not a promise: a record too long to write must still
  // fail on its count, not on one huge allocation.
  return std::min<std::size_t>(n, 1 << 20);
}

std::int32_t countOf(std::size_t n) {
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("level file list longer than an int32 count");
  return static_cast<std::int32_t>(n);
}

void listMembers(NrbfWriter& w) {
  w.i32(3);
  w.string("_items");
  w.string("_size");
  w.string("_version");
}

void listValues(NrbfWriter& w, std::int32_t itemsId, std::int32_t size) {
  w.reference(itemsId);
  w.i32(size);
  w.i32(size);  // _version: a list filled by Add once per entry
}

// Element array of a string list. Names are each their own string object;
// codes (dedupe) share one object per distinct value.
void stringArray(NrbfWriter& w, std::int32_t arrayId, const std::vector<std::optional<std::string>>& items, bool dedupe,
                 std::int32_t& nextId, CodeIds& written) {
  const std::int32_t size = countOf(items.size());
  const std::int32_t length = listCapacityFor(size);
  w.byte(kArraySingleString);
  w.i32(arrayId);
  w.i32(length);
  std::int64_t pendingNulls = 0;
  for (const auto& item : items) {
    if (!item) {
      ++pendingNulls;
      continue;
    }
    w.nulls(pendingNulls);
    pendingNulls = 0;
    if (dedupe) {
      if (const std::int32_t* id = written.find(*item)) {
        w.reference(*id);
        continue;
      }
      written.add(*item, nextId);
    }
    w.byte(kBinaryObjectString);
    w.i32(nextId++);
    w.string(*item);
  }
  w.nulls(pendingNulls);
  // Spare capacity as one run of its own.
  w.nulls(static_cast<std::int64_t>(length) - size);
}

void floatArray(NrbfWriter& w, std::int32_t arrayId, const std::vector<float>& items) {
  const std::int32_t size = countOf(items.size());
  const std::int32_t length = listCapacityFor(size);
  w.byte(kArraySinglePrimitive);
  w.i32(arrayId);
  w.i32(length);
  w.byte(kPrimSingle);
  w.floats(items);
  w.zeros(4 * static_cast<std::size_t>(length - size));
}

}  // namespace

std::int32_t listCapacityFor(std::int32_t size) {
  if (size <= 0) return 0;
  std::int64_t cap = 4;
  while (cap < size) cap *= 2;
  return static_cast<std::int32_t>(std::min<std::int64_t>(cap, std::numeric_limits<std::int32_t>::max()));
}

std::vector<std::uint8_t> writeLevelFile(const Save& save) {
  const bool codes = save.hasFijo;
  const std::int32_t lists = codes ? 5 : 4;
  // Ids as the layout numbers them: 1 the record, 2 the library, then the
  // lists, then their element arrays, then the strings.
  const std::int32_t firstList = 3;
  const std::int32_t firstArray = firstList + lists;
  std::int32_t nextStringId = firstArray + lists;

  NrbfWriter w(expectedSize(save));
  w.byte(kHeader);
  w.i32(1);   // RootId
  w.i32(-1);  // HeaderId
  w.i32(1);   // MajorVersion
  w.i32(0);   // MinorVersion

  w.byte(kBinaryLibrary);
  w.i32(kLibraryId);
  w.string(kSaveLibraryName);

  w.byte(kClassWithMembersAndTypes);
  w.i32(1);
  w.string("Save");
  w.i32(1 + lists);
  for (std::string_view m : {"level", "pieza", "positionx", "positiony", "positionz", "fijo"}) {
    if (m == "fijo" && !codes) break;
    w.string(m);
  }
  w.byte(kTypePrimitive);
  for (std::int32_t i = 0; i < lists; ++i) w.byte(kTypeSystemClass);
  w.byte(kPrimInt32);
  w.string(kStringListClassName);
  w.string(kFloatListClassName);
  w.string(kFloatListClassName);
  w.string(kFloatListClassName);
  if (codes) w.string(kStringListClassName);
  w.i32(kLibraryId);
  w.i32(save.level);
  for (std::int32_t i = 0; i < lists; ++i) w.reference(firstList + i);

  const std::int32_t piezaSize = countOf(save.pieza.size());
  w.byte(kSystemClassWithMembersAndTypes);
  w.i32(firstList);
  w.string(kStringListClassName);
  listMembers(w);
  w.byte(kTypeStringArray);
  w.byte(kTypePrimitive);
  w.byte(kTypePrimitive);
  w.byte(kPrimInt32);
  w.byte(kPrimInt32);
  listValues(w, firstArray, piezaSize);

  w.byte(kSystemClassWithMembersAndTypes);
  w.i32(firstList + 1);
  w.string(kFloatListClassName);
  listMembers(w);
  w.byte(kTypePrimitiveArray);
  w.byte(kTypePrimitive);
  w.byte(kTypePrimitive);
  w.byte(kPrimSingle);
  w.byte(kPrimInt32);
  w.byte(kPrimInt32);
  listValues(w, firstArray + 1, countOf(save.positionx.size()));

  const std::vector<float>* floatLists[] = {&save.positiony, &save.positionz};
  for (int k = 0; k < 2; ++k) {
    w.byte(kClassWithId);
    w.i32(firstList + 2 + k);
    w.i32(firstList + 1);  // same layout as the positionx list
    listValues(w, firstArray + 2 + k, countOf(floatLists[k]->size()));
  }
  if (codes) {
    w.byte(kClassWithId);
    w.i32(firstList + 4);
    w.i32(firstList);  // same layout as the pieza list
    listValues(w, firstArray + 4, countOf(save.fijo.size()));
  }

  CodeIds codeIds;
  stringArray(w, firstArray, save.pieza, false, nextStringId, codeIds);
  floatArray(w, firstArray + 1, save.positionx);
  floatArray(w, firstArray + 2, save.positiony);
  floatArray(w, firstArray + 3, save.positionz);
  if (codes) stringArray(w, firstArray + 4, save.fijo, true, nextStringId, codeIds);

  w.byte(kMessageEnd);
  return w.take();
}

}  // namespace fontanal
