#include "core/nrbf_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <memory_resource>
#include <string_view>
#include <utility>
#include <vector>

#include "core/nrbf_records.h"

namespace fontanal {

namespace {

using namespace nrbf;

// Save -> list -> element array -> string: no level file nests records deeper,
// even with every object written inline.
constexpr int kMaxDepth = 4;

struct Failure {
  std::string reason;
};

[[noreturn]] void fail(std::string reason) { throw Failure{std::move(reason)}; }

// Byte size of a fixed-size primitive; 0 for the variable-size Char and
// Decimal; -1 for a value that is not a primitive type.
int primitiveSize(std::uint8_t p) {
  switch (p) {
    case 1:
    case 2:
    case 10:
      return 1;  // Boolean, Byte, SByte
    case 7:
    case 14:
      return 2;  // Int16, UInt16
    case 8:
    case 11:
    case 15:
      return 4;  // Int32, Single, UInt32
    case 6:
    case 9:
    case 12:
    case 13:
    case 16:
      return 8;  // Double, Int64, TimeSpan, DateTime, UInt64
    case kPrimChar:
    case kPrimDecimal:
      return 0;
    default:
      return -1;
  }
}

// True when no byte has its high bit set: names, codes and the identity
// strings are plain ASCII, so this settles almost every string a word at a
// time.
bool ascii(const unsigned char* s, std::size_t size) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  std::uint64_t acc = 0;
  std::size_t i = 0;
  for (; size - i >= 8; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s + i, 8);
    acc |= w;
  }
  if (i < size) {
    if (size >= 8) {
      std::uint64_t w;  // the last eight bytes, overlapping what was seen
      std::memcpy(&w, s + size - 8, 8);
      acc |= w;
    } else {
      for (; i < size; ++i) acc |= s[i];
    }
  }
  return (acc & kHigh) == 0;
}

bool validUtf8(const unsigned char* s, std::size_t size) {
  if (ascii(s, size)) return true;
  std::size_t i = 0;
  while (i < size) {
    const unsigned char c = s[i];
    int n;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else
      return false;
    if (size - i <= static_cast<std::size_t>(n)) return false;
    for (int k = 1; k <= n; ++k) {
      const unsigned char t = s[i + static_cast<std::size_t>(k)];
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF.
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += static_cast<std::size_t>(n) + 1;
  }
  return true;
}

class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> data) : data_(data) {}

  std::size_t remaining() const { return data_.size() - pos_; }
  std::size_t pos() const { return pos_; }

  std::uint8_t u8() {
    need(1);
    return data_[pos_++];
  }
  std::uint32_t u32() {
    need(4);
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(data_[pos_ + k]) << (8 * k);
    pos_ += 4;
    return v;
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::uint64_t raw(std::size_t n) {
    need(n);
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < n && k < 8; ++k) v |= static_cast<std::uint64_t>(data_[pos_ + k]) << (8 * k);
    pos_ += n;
    return v;
  }
  void skip(std::size_t n) {
    need(n);
    pos_ += n;
  }

  // LengthPrefixedString: a 7-bit length of at most 5 bytes, then UTF-8.
  // The view points into the file; nothing is copied until the record is
  // built.
  std::string_view string() {
    std::uint32_t len = 0;
    for (int k = 0;; ++k) {
      if (k == 5) fail("7-bit length over 5 bytes");
      const std::uint8_t b = u8();
      len |= static_cast<std::uint32_t>(b & 0x7F) << (7 * k);
      if (k == 4 && (b & 0x7F) > 0x07) fail("string length over the int32 range");
      if (!(b & 0x80)) break;
    }
    if (len > remaining()) fail("string length the remaining bytes cannot hold");
    const unsigned char* p = data_.data() + pos_;
    pos_ += len;
    if (!validUtf8(p, len)) fail("string is not UTF-8");
    return {reinterpret_cast<const char*>(p), len};
  }

  const std::uint8_t* at(std::size_t pos) const { return data_.data() + pos; }
  std::size_t offsetOf(std::string_view s) const {
    return static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(s.data()) - data_.data());
  }

 private:
  void need(std::size_t n) const {
    if (remaining() < n) fail("stream ends early");
  }

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
};

struct Value {
  enum Kind : std::uint8_t { Null, Primitive, Ref } kind = Null;
  std::uint8_t prim = 0;
  std::uint64_t bits = 0;  // fixed-size primitives, little-endian
  std::int32_t ref = 0;
};

// A class layout; its members are a run of the reader's member tables.
struct Layout {
  std::string_view name;
  std::size_t first = 0;
  std::size_t count = 0;
};

// Every object kind in one plain record, kept in a vector in the order read.
// Strings and float elements stay where they are in the file.
struct Object {
  enum Kind : std::uint8_t { Class, String, StringArray, PrimArray } kind = Class;
  std::uint8_t prim = 0;    // PrimArray
  std::int32_t length = 0;  // arrays
  std::size_t layout = 0;   // Class
  std::size_t first = 0;    // Class: values; String, PrimArray: file offset; StringArray: items
  std::size_t count = 0;    // Class: values; String: bytes; StringArray: items
};

// Only the non-null slots of a string array are kept: a null run may stand
// for any number of slots in a few bytes, so nothing is allocated per slot.
// Every kept slot refers to a string object.
struct ArrayItem {
  std::int32_t index;  // ascending within its array
  std::int32_t ref;
};

// What an id from the file names: an object, a class layout (both kept apart
// because a layout is known before its object is complete) and a library,
// whose ids are a separate set.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
struct IdSlot {
  std::size_t object = kNone;
  std::size_t layout = kNone;
  bool library = false;
};

// Ids below this and below the file's size index a flat table, so the table
// stays in proportion to the file; a level file numbers its objects from 1
// up. Other ids (negative ones too) go to an ordered map: they come from the
// file, and a hash table keyed by them could be made to collide on purpose.
constexpr std::size_t kFlatIds = 1 << 16;

class NrbfReader {
 public:
  // Every table lives in `arena`: a level file needs a few kilobytes, taken
  // from the caller's buffer and dropped in one piece.
  NrbfReader(std::span<const std::uint8_t> bytes, std::pmr::memory_resource* arena)
      : in_(bytes),
        size_(bytes.size()),
        flatIds_(std::min(bytes.size(), kFlatIds)),
        table_(arena),
        far_(arena),
        objects_(arena),
        layouts_(arena),
        memberNames_(arena),
        memberTypes_(arena),
        memberPrims_(arena),
        values_(arena),
        scratch_(arena),
        items_(arena),
        libraryRefs_(arena),
        refs_(arena) {
    // Room for a full 7x7 board (about 110 objects, 100 array slots, 60
    // references), so that one reads without regrowing; a file's size
    // never sets a reserve.
    table_.reserve(std::min<std::size_t>(flatIds_, 128));
    objects_.reserve(128);
    values_.reserve(32);
    items_.reserve(128);
    refs_.reserve(64);
    layouts_.reserve(4);
    memberNames_.reserve(16);
    memberTypes_.reserve(16);
    memberPrims_.reserve(16);
    scratch_.reserve(16);
    libraryRefs_.reserve(8);
  }

  Save read() {
    header();
    for (;;) {
      const std::uint8_t type = in_.u8();
      switch (type) {
        case kMessageEnd:
          resolveChecks();
          return toSave();
        case kBinaryLibrary:
          library();
          break;
        case kHeader:
        case kMemberReference:
        case kObjectNull:
        case kObjectNullMultiple256:
        case kObjectNullMultiple:
          fail("record type " + std::to_string(type) + " outside an object");
        default:
          if (!isObjectRecord(type)) fail("unknown record type " + std::to_string(type));
          objectRecord(type, 1);
      }
    }
  }

 private:
  IdSlot& slotFor(std::int32_t id) {
    if (id >= 0 && static_cast<std::size_t>(id) < flatIds_) {
      const auto i = static_cast<std::size_t>(id);
      if (i >= table_.size()) table_.resize(i + 1);
      return table_[i];
    }
    return far_[id];
  }
  const IdSlot* findSlot(std::int32_t id) const {
    if (id >= 0 && static_cast<std::size_t>(id) < flatIds_) {
      const auto i = static_cast<std::size_t>(id);
      return i < table_.size() ? &table_[i] : nullptr;
    }
    auto it = far_.find(id);
    return it == far_.end() ? nullptr : &it->second;
  }
  const Object* findObject(std::int32_t id) const {
    const IdSlot* s = findSlot(id);
    return s && s->object != kNone ? &objects_[s->object] : nullptr;
  }

  void header() {
    if (in_.u8() != kHeader) fail("stream does not start with a serialization header");
    rootId_ = in_.i32();
    in_.i32();  // HeaderId
    const std::int32_t major = in_.i32();
    const std::int32_t minor = in_.i32();
    if (major != 1 || minor != 0) fail("unsupported format version");
  }

  void library() {
    const std::int32_t id = in_.i32();
    in_.string();  // the library's identity: checked, never kept
    IdSlot& s = slotFor(id);
    if (s.library) fail("library id " + std::to_string(id) + " defined twice");
    s.library = true;
  }

  void define(std::int32_t id, const Object& obj) {
    IdSlot& s = slotFor(id);
    if (s.object != kNone) fail("object id " + std::to_string(id) + " defined twice");
    s.object = objects_.size();
    objects_.push_back(obj);
  }

  // One object record whose type byte has been read; returns its id.
  std::int32_t objectRecord(std::uint8_t type, int depth) {
    if (depth > kMaxDepth) fail("nesting deeper than the format allows");
    switch (type) {
      case kClassWithId:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes:
        return classRecord(type, depth);
      case kBinaryObjectString: {
        const std::int32_t id = in_.i32();
        Object obj;
        obj.kind = Object::String;
        const std::string_view text = in_.string();
        obj.first = in_.offsetOf(text);
        obj.count = text.size();
        define(id, obj);
        return id;
      }
      case kArraySinglePrimitive:
        return primitiveArray();
      case kArraySingleString:
        return stringArray(depth);
      default:
        fail("unknown record type " + std::to_string(type));
    }
  }

  std::int32_t classRecord(std::uint8_t type, int depth) {
    const std::int32_t id = in_.i32();
    std::size_t layout;
    if (type == kClassWithId) {
      const std::int32_t metadataId = in_.i32();
      const IdSlot* m = findSlot(metadataId);
      if (!m || m->layout == kNone) fail("ClassWithId refers to missing class id " + std::to_string(metadataId));
      layout = m->layout;
    } else {
      layout = classLayout(type == kClassWithMembersAndTypes);
    }
    // Known before the values are read, so an object nested in them may
    // reuse this layout.
    {
      IdSlot& s = slotFor(id);
      if (s.layout != kNone) fail("object id " + std::to_string(id) + " defined twice");
      s.layout = layout;
    }

    // Values gather on a stack (an object nested in them stacks its own
    // above and takes them off again), then move into the shared table in
    // one run. No reserve: a reused layout may be large, and the values
    // grow only as their bytes are read.
    const std::size_t base = scratch_.size();
    const Layout l = layouts_[layout];
    for (std::size_t i = 0; i < l.count; ++i) {
      if (memberTypes_[l.first + i] == kTypePrimitive)
        scratch_.push_back(primitive(memberPrims_[l.first + i]));
      else
        scratch_.push_back(memberValue(depth));
    }
    Object obj;
    obj.kind = Object::Class;
    obj.layout = layout;
    obj.first = values_.size();
    obj.count = scratch_.size() - base;
    values_.insert(values_.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(base), scratch_.end());
    scratch_.resize(base);
    define(id, obj);
    return id;
  }

  std::size_t classLayout(bool withLibrary) {
    Layout layout;
    layout.name = in_.string();
    const std::int32_t count = in_.i32();
    // Each member needs at least a one-byte name and a type byte.
    if (count < 0 || static_cast<std::size_t>(count) > in_.remaining() / 2)
      fail("member count the remaining bytes cannot hold");
    layout.first = memberNames_.size();
    layout.count = static_cast<std::size_t>(count);
    for (std::int32_t i = 0; i < count; ++i) memberNames_.push_back(in_.string());
    for (std::int32_t i = 0; i < count; ++i) {
      const std::uint8_t t = in_.u8();
      if (t > kLastBinaryType) fail("unknown binary type " + std::to_string(t));
      memberTypes_.push_back(t);
    }
    memberPrims_.resize(layout.first + layout.count, 0);
    for (std::size_t i = layout.first; i < layout.first + layout.count; ++i) {
      switch (memberTypes_[i]) {
        case kTypePrimitive:
        case kTypePrimitiveArray: {
          const std::uint8_t p = in_.u8();
          if (primitiveSize(p) < 0) fail("unknown primitive type " + std::to_string(p));
          memberPrims_[i] = p;
          break;
        }
        case kTypeSystemClass:
          in_.string();  // the list's identity: checked, never kept
          break;
        case kTypeClass:
          in_.string();
          libraryRefs_.push_back(in_.i32());
          break;
        default:
          break;  // String, Object, ObjectArray, StringArray: no extra info
      }
    }
    if (withLibrary) libraryRefs_.push_back(in_.i32());
    layouts_.push_back(layout);
    return layouts_.size() - 1;
  }

  Value primitive(std::uint8_t p) {
    Value v{Value::Primitive, p, 0, 0};
    const int size = primitiveSize(p);
    if (size > 0) {
      v.bits = in_.raw(static_cast<std::size_t>(size));
    } else if (p == kPrimChar) {
      skipChar();
    } else {
      in_.string();  // Decimal, written as its text
    }
    return v;
  }

  void skipChar() {
    const std::uint8_t lead = in_.u8();
    const std::size_t more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 4;
    if (more == 4) fail("malformed char value");
    in_.skip(more);
  }

  // The value of a member that is not a primitive: a record.
  Value memberValue(int depth) {
    for (;;) {
      const std::uint8_t type = in_.u8();
      switch (type) {
        case kBinaryLibrary:
          library();
          continue;
        case kMemberReference:
          return reference();
        case kObjectNull:
          return Value{};
        case kObjectNullMultiple256:
        case kObjectNullMultiple:
          fail("null run outside an array");
        default:
          if (isObjectRecord(type)) return Value{Value::Ref, 0, 0, objectRecord(type, depth + 1)};
          fail("unexpected record type " + std::to_string(type) + " as a member value");
      }
    }
  }

  Value reference() {
    const std::int32_t id = in_.i32();
    refs_.push_back(id);
    return Value{Value::Ref, 0, 0, id};
  }

  std::int32_t primitiveArray() {
    const std::int32_t id = in_.i32();
    Object arr;
    arr.kind = Object::PrimArray;
    arr.length = in_.i32();
    arr.prim = in_.u8();
    const int size = primitiveSize(arr.prim);
    if (size < 0) fail("unknown primitive type " + std::to_string(arr.prim));
    const std::size_t minBytes = static_cast<std::size_t>(size > 0 ? size : 1);
    if (arr.length < 0 || static_cast<std::size_t>(arr.length) > in_.remaining() / minBytes)
      fail("array length the remaining bytes cannot hold");
    arr.first = in_.pos();
    if (size > 0) {
      // Checked above: the elements fit in what is left.
      in_.skip(static_cast<std::size_t>(arr.length) * static_cast<std::size_t>(size));
    } else {
      for (std::int32_t i = 0; i < arr.length; ++i) primitive(arr.prim);
    }
    define(id, arr);
    return id;
  }

  std::int32_t stringArray(int depth) {
    const std::int32_t id = in_.i32();
    Object arr;
    arr.kind = Object::StringArray;
    arr.length = in_.i32();
    if (arr.length < 0) fail("negative array length");
    // A string array holds only strings and references, never another
    // array, so its items form one run of the table.
    arr.first = items_.size();
    std::int64_t covered = 0;
    while (covered < arr.length) {
      const std::uint8_t type = in_.u8();
      const std::int64_t left = arr.length - covered;
      switch (type) {
        case kBinaryLibrary:
          library();
          continue;
        case kBinaryObjectString:
          items_.push_back({static_cast<std::int32_t>(covered), objectRecord(type, depth + 1)});
          break;
        case kMemberReference:
          items_.push_back({static_cast<std::int32_t>(covered), reference().ref});
          break;
        case kObjectNull:
          break;
        case kObjectNullMultiple256: {
          const std::uint8_t n = in_.u8();
          if (n > left) fail("null run past the end of its array");
          covered += n;
          continue;
        }
        case kObjectNullMultiple: {
          const std::int32_t n = in_.i32();
          if (n <= 0) fail("null run count not positive");
          if (n > left) fail("null run past the end of its array");
          covered += n;
          continue;
        }
        default:
          fail("unexpected record type " + std::to_string(type) + " in a string array");
      }
      ++covered;
    }
    arr.count = items_.size() - arr.first;
    define(id, arr);
    return id;
  }

  void resolveChecks() const {
    for (std::int32_t id : refs_)
      if (!findObject(id)) fail("reference to missing object id " + std::to_string(id));
    for (std::int32_t id : libraryRefs_) {
      const IdSlot* s = findSlot(id);
      if (!s || !s->library) fail("reference to missing library id " + std::to_string(id));
    }
  }

  const Object* lookup(const Value& v, Object::Kind kind) const {
    if (v.kind != Value::Ref) return nullptr;
    const Object* o = findObject(v.ref);
    return o && o->kind == kind ? o : nullptr;
  }

  const Value* member(const Object& obj, std::string_view name) const {
    const Layout& l = layouts_[obj.layout];
    for (std::size_t i = 0; i < l.count; ++i)
      if (memberNames_[l.first + i] == name) return &values_[obj.first + i];
    return nullptr;
  }

  const Object& findSave() const {
    auto isSave = [&](std::int32_t id) -> const Object* {
      const Object* o = findObject(id);
      return o && o->kind == Object::Class && layouts_[o->layout].name == "Save" ? o : nullptr;
    };
    if (const Object* root = isSave(rootId_)) return *root;
    // Otherwise the first class object completed: objects are kept in
    // that order.
    for (const Object& o : objects_)
      if (o.kind == Object::Class && layouts_[o.layout].name == "Save") return o;
    fail("no Save class");
  }

  // A list object: its _size and its element array (null for an empty list
  // written without one).
  std::pair<std::int32_t, const Object*> list(const Value& v, Object::Kind kind, std::string_view what) const {
    const Object* obj = lookup(v, Object::Class);
    if (!obj) fail(std::string(what) + " is not a list");
    const Value* items = member(*obj, "_items");
    const Value* size = member(*obj, "_size");
    if (!items || !size) fail(std::string(what) + " is not a list");
    if (size->kind != Value::Primitive || size->prim != kPrimInt32) fail(std::string(what) + " has no int32 size");
    const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(size->bits));
    if (n < 0) fail(std::string(what) + " has a negative size");
    if (items->kind == Value::Null) {
      if (n != 0) fail(std::string(what) + " has entries but no array");
      return {0, nullptr};
    }
    const Object* arr = lookup(*items, kind);
    if (!arr) fail(std::string(what) + " has elements of the wrong kind");
    if (n > arr->length) fail(std::string(what) + " size beyond its array");
    return {n, arr};
  }

  std::vector<std::optional<std::string>> stringList(const Value& v, std::string_view what) const {
    auto [n, arr] = list(v, Object::StringArray, what);
    // Null slots cost no bytes in a run, but every entry of the record
    // costs memory: a file can claim no more entries than it has bytes.
    if (static_cast<std::size_t>(n) > size_) fail(std::string(what) + " size the file cannot hold");
    std::vector<std::optional<std::string>> out(static_cast<std::size_t>(n));
    if (!arr) return out;
    for (std::size_t k = arr->first; k < arr->first + arr->count; ++k) {
      const ArrayItem& item = items_[k];
      if (item.index >= n) break;
      const Object* s = findObject(item.ref);
      if (!s || s->kind != Object::String) fail(std::string(what) + " element is not a string");
      out[static_cast<std::size_t>(item.index)].emplace(reinterpret_cast<const char*>(in_.at(s->first)), s->count);
    }
    return out;
  }

  std::vector<float> floatList(const Value& v, std::string_view what) const {
    auto [n, arr] = list(v, Object::PrimArray, what);
    if (!arr) return {};
    if (arr->prim != kPrimSingle) fail(std::string(what) + " elements are not float32");
    std::vector<float> out(static_cast<std::size_t>(n));
    const std::uint8_t* p = in_.at(arr->first);
    if constexpr (std::endian::native == std::endian::little) {
      if (n > 0) std::memcpy(out.data(), p, out.size() * sizeof(float));
    } else {
      for (float& f : out) {
        f = std::bit_cast<float>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                 static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
        p += 4;
      }
    }
    return out;
  }

  Save toSave() const {
    const Object& obj = findSave();
    Save save;
    if (const Value* level = member(obj, "level")) {
      if (level->kind != Value::Primitive || level->prim != kPrimInt32) fail("level is not an int32");
      save.level = static_cast<std::int32_t>(static_cast<std::uint32_t>(level->bits));
    }
    const Value* pieza = member(obj, "pieza");
    if (!pieza || pieza->kind == Value::Null) fail("Save has no pieza list");
    save.pieza = stringList(*pieza, "pieza");
    // An absent or null position list reads as empty: the board builder
    // stops at the first entry without a position.
    std::vector<float>* lists[] = {&save.positionx, &save.positiony, &save.positionz};
    const char* names[] = {"positionx", "positiony", "positionz"};
    for (int k = 0; k < 3; ++k) {
      const Value* v = member(obj, names[k]);
      if (v && v->kind != Value::Null) *lists[k] = floatList(*v, names[k]);
    }
    const Value* fijo = member(obj, "fijo");
    save.hasFijo = fijo && fijo->kind != Value::Null;
    if (save.hasFijo) save.fijo = stringList(*fijo, "fijo");
    return save;
  }

  Cursor in_;
  std::size_t size_;
  std::size_t flatIds_;
  std::int32_t rootId_ = 0;
  std::pmr::vector<IdSlot> table_;
  std::pmr::map<std::int32_t, IdSlot> far_;
  std::pmr::vector<Object> objects_;
  std::pmr::vector<Layout> layouts_;
  std::pmr::vector<std::string_view> memberNames_;
  std::pmr::vector<std::uint8_t> memberTypes_;
  std::pmr::vector<std::uint8_t> memberPrims_;  // for Primitive and PrimitiveArray members
  std::pmr::vector<Value> values_;
  std::pmr::vector<Value> scratch_;
  std::pmr::vector<ArrayItem> items_;
  std::pmr::vector<std::int32_t> libraryRefs_;
  std::pmr::vector<std::int32_t> refs_;
};

}  // namespace

LevelFileRead readLevelFile(std::span<const std::uint8_t> bytes) {
  // Enough for a full 7x7 board; larger files go on to the heap.
  alignas(std::max_align_t) std::byte buffer[16 * 1024];
  std::pmr::monotonic_buffer_resource arena(buffer, sizeof buffer);
  try {
    return LevelFileRead{NrbfReader(bytes, &arena).read(), {}};
  } catch (const Failure& f) {
    return LevelFileRead{std::nullopt, "unreadable: " + f.reason};
  }
}

}  // namespace fontanal
