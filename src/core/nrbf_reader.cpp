#include "core/nrbf_reader.h"

#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace fontanal {

namespace {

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
enum : std::uint8_t {
    kTypePrimitive = 0,
    kTypeSystemClass = 3,
    kTypeClass = 4,
    kTypePrimitiveArray = 7,
    kLastBinaryType = 7,
};
enum : std::uint8_t { kPrimChar = 3, kPrimDecimal = 5, kPrimInt32 = 8, kPrimSingle = 11 };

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
        case 1: case 2: case 10: return 1;                   // Boolean, Byte, SByte
        case 7: case 14: return 2;                           // Int16, UInt16
        case 8: case 11: case 15: return 4;                  // Int32, Single, UInt32
        case 6: case 9: case 12: case 13: case 16: return 8; // Double, Int64, TimeSpan, DateTime, UInt64
        case kPrimChar: case kPrimDecimal: return 0;
        default: return -1;
    }
}

bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        // Names are almost all ASCII: eight bytes at a time while no high bit is set.
        while (s.size() - i >= 8) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= s.size()) break;
        const auto c = static_cast<unsigned char>(s[i]);
        int n;
        std::uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
        else return false;
        if (s.size() - i <= static_cast<std::size_t>(n)) return false;
        for (int k = 1; k <= n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF.
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t remaining() const { return data_.size() - pos_; }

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
    std::string string() { return std::string(stringView()); }
    // The same, checked but not copied: a view into the file's bytes, for
    // strings the reader only skips (library and type names) or copies later.
    std::string_view stringView() {
        std::uint32_t len = 0;
        for (int k = 0;; ++k) {
            if (k == 5) fail("7-bit length over 5 bytes");
            const std::uint8_t b = u8();
            len |= static_cast<std::uint32_t>(b & 0x7F) << (7 * k);
            if (k == 4 && (b & 0x7F) > 0x07) fail("string length over the int32 range");
            if (!(b & 0x80)) break;
        }
        if (len > remaining()) fail("string length the remaining bytes cannot hold");
        const std::string_view s(reinterpret_cast<const char*>(data_.data() + pos_), len);
        pos_ += len;
        if (!validUtf8(s)) fail("string is not UTF-8");
        return s;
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

struct Layout {
    std::string name;
    std::vector<std::string> members;
    std::vector<std::uint8_t> types;
    std::vector<std::uint8_t> prims;  // for Primitive and PrimitiveArray members
};

struct ClassObj {
    std::shared_ptr<const Layout> layout;
    std::vector<Value> values;

    const Value* member(std::string_view name) const {
        for (std::size_t i = 0; i < layout->members.size(); ++i)
            if (layout->members[i] == name) return &values[i];
        return nullptr;
    }
};
struct StringObj {
    std::string value;
};
// Only the non-null slots are kept: a null run may stand for any number of
// slots in a few bytes, so nothing is allocated per slot.
struct StringArrayObj {
    std::int32_t length = 0;
    std::vector<std::pair<std::int32_t, Value>> items;  // ascending slot index
};
struct PrimArrayObj {
    std::int32_t length = 0;
    std::uint8_t prim = 0;
    std::vector<float> singles;  // kept for Single arrays only
};
using Object = std::variant<ClassObj, StringObj, StringArrayObj, PrimArrayObj>;

class NrbfReader {
public:
    explicit NrbfReader(std::span<const std::uint8_t> bytes) : in_(bytes), size_(bytes.size()) {}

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
                case kClassWithId:
                case kSystemClassWithMembersAndTypes:
                case kClassWithMembersAndTypes:
                case kBinaryObjectString:
                case kArraySinglePrimitive:
                case kArraySingleString:
                    objectRecord(type, 1);
                    break;
                case kHeader:
                case kMemberReference:
                case kObjectNull:
                case kObjectNullMultiple256:
                case kObjectNullMultiple:
                    fail("record type " + std::to_string(type) + " outside an object");
                default:
                    fail("unknown record type " + std::to_string(type));
            }
        }
    }

private:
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
        in_.stringView();
        if (!libraries_.insert(id).second) fail("library id " + std::to_string(id) + " defined twice");
    }

    void define(std::int32_t id, Object obj) {
        if (!objects_.emplace(id, std::move(obj)).second) fail("object id " + std::to_string(id) + " defined twice");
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
                define(id, StringObj{in_.string()});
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
        std::shared_ptr<const Layout> layout;
        if (type == kClassWithId) {
            const std::int32_t metadataId = in_.i32();
            auto it = layouts_.find(metadataId);
            if (it == layouts_.end())
                fail("ClassWithId refers to missing class id " + std::to_string(metadataId));
            layout = it->second;
        } else {
            layout = classLayout(type == kClassWithMembersAndTypes);
        }
        // Known before the values are read, so an object nested in them may
        // reuse this layout.
        if (!layouts_.emplace(id, layout).second) fail("object id " + std::to_string(id) + " defined twice");

        // No reserve: a reused layout may be large, and the values grow only as
        // their bytes are read.
        ClassObj obj{layout, {}};
        for (std::size_t i = 0; i < layout->members.size(); ++i) {
            if (layout->types[i] == kTypePrimitive)
                obj.values.push_back(primitive(layout->prims[i]));
            else
                obj.values.push_back(memberValue(depth));
        }
        classOrder_.push_back(id);
        define(id, std::move(obj));
        return id;
    }

    std::shared_ptr<const Layout> classLayout(bool withLibrary) {
        auto layout = std::make_shared<Layout>();
        layout->name = in_.string();
        const std::int32_t count = in_.i32();
        // Each member needs at least a one-byte name and a type byte.
        if (count < 0 || static_cast<std::size_t>(count) > in_.remaining() / 2)
            fail("member count the remaining bytes cannot hold");
        layout->members.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) layout->members.push_back(in_.string());
        for (std::int32_t i = 0; i < count; ++i) {
            const std::uint8_t t = in_.u8();
            if (t > kLastBinaryType) fail("unknown binary type " + std::to_string(t));
            layout->types.push_back(t);
        }
        layout->prims.assign(static_cast<std::size_t>(count), 0);
        for (std::int32_t i = 0; i < count; ++i) {
            switch (layout->types[static_cast<std::size_t>(i)]) {
                case kTypePrimitive:
                case kTypePrimitiveArray: {
                    const std::uint8_t p = in_.u8();
                    if (primitiveSize(p) < 0) fail("unknown primitive type " + std::to_string(p));
                    layout->prims[static_cast<std::size_t>(i)] = p;
                    break;
                }
                case kTypeSystemClass:
                    in_.stringView();
                    break;
                case kTypeClass:
                    in_.stringView();
                    libraryRefs_.push_back(in_.i32());
                    break;
                default:
                    break;  // String, Object, ObjectArray, StringArray: no extra info
            }
        }
        if (withLibrary) libraryRefs_.push_back(in_.i32());
        return layout;
    }

    Value primitive(std::uint8_t p) {
        Value v{Value::Primitive, p, 0, 0};
        const int size = primitiveSize(p);
        if (size > 0) {
            v.bits = in_.raw(static_cast<std::size_t>(size));
        } else if (p == kPrimChar) {
            const std::uint8_t lead = in_.u8();
            const std::size_t more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 4;
            if (more == 4) fail("malformed char value");
            in_.skip(more);
        } else {
            in_.stringView();  // Decimal, written as its text
        }
        return v;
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
                case kClassWithId:
                case kSystemClassWithMembersAndTypes:
                case kClassWithMembersAndTypes:
                case kBinaryObjectString:
                case kArraySinglePrimitive:
                case kArraySingleString:
                    return Value{Value::Ref, 0, 0, objectRecord(type, depth + 1)};
                case kObjectNullMultiple256:
                case kObjectNullMultiple:
                    fail("null run outside an array");
                default:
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
        PrimArrayObj arr;
        arr.length = in_.i32();
        arr.prim = in_.u8();
        const int size = primitiveSize(arr.prim);
        if (size < 0) fail("unknown primitive type " + std::to_string(arr.prim));
        const std::size_t minBytes = static_cast<std::size_t>(size > 0 ? size : 1);
        if (arr.length < 0 || static_cast<std::size_t>(arr.length) > in_.remaining() / minBytes)
            fail("array length the remaining bytes cannot hold");
        if (arr.prim == kPrimSingle) {
            arr.singles.resize(static_cast<std::size_t>(arr.length));
            for (float& f : arr.singles) {
                f = std::bit_cast<float>(in_.u32());
            }
        } else {
            for (std::int32_t i = 0; i < arr.length; ++i) primitive(arr.prim);
        }
        define(id, std::move(arr));
        return id;
    }

    std::int32_t stringArray(int depth) {
        const std::int32_t id = in_.i32();
        StringArrayObj arr;
        arr.length = in_.i32();
        if (arr.length < 0) fail("negative array length");
        std::int64_t covered = 0;
        while (covered < arr.length) {
            const std::uint8_t type = in_.u8();
            const std::int64_t left = arr.length - covered;
            switch (type) {
                case kBinaryLibrary:
                    library();
                    continue;
                case kBinaryObjectString:
                    arr.items.emplace_back(static_cast<std::int32_t>(covered),
                                           Value{Value::Ref, 0, 0, objectRecord(type, depth + 1)});
                    break;
                case kMemberReference:
                    arr.items.emplace_back(static_cast<std::int32_t>(covered), reference());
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
        define(id, std::move(arr));
        return id;
    }

    void resolveChecks() const {
        for (std::int32_t id : refs_)
            if (!objects_.contains(id)) fail("reference to missing object id " + std::to_string(id));
        for (std::int32_t id : libraryRefs_)
            if (!libraries_.contains(id)) fail("reference to missing library id " + std::to_string(id));
    }

    template <class T>
    const T* lookup(const Value& v) const {
        if (v.kind != Value::Ref) return nullptr;
        auto it = objects_.find(v.ref);
        return it == objects_.end() ? nullptr : std::get_if<T>(&it->second);
    }

    const ClassObj& findSave() const {
        auto isSave = [&](std::int32_t id) -> const ClassObj* {
            auto it = objects_.find(id);
            if (it == objects_.end()) return nullptr;
            const auto* c = std::get_if<ClassObj>(&it->second);
            return c && c->layout->name == "Save" ? c : nullptr;
        };
        if (const ClassObj* root = isSave(rootId_)) return *root;
        for (std::int32_t id : classOrder_)
            if (const ClassObj* c = isSave(id)) return *c;
        fail("no Save class");
    }

    // A list object: its _size and its element array (null for an empty list
    // written without one).
    template <class Array>
    std::pair<std::int32_t, const Array*> list(const Value& v, std::string_view what) const {
        const ClassObj* obj = lookup<ClassObj>(v);
        if (!obj) fail(std::string(what) + " is not a list");
        const Value* items = obj->member("_items");
        const Value* size = obj->member("_size");
        if (!items || !size) fail(std::string(what) + " is not a list");
        if (size->kind != Value::Primitive || size->prim != kPrimInt32)
            fail(std::string(what) + " has no int32 size");
        const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(size->bits));
        if (n < 0) fail(std::string(what) + " has a negative size");
        if (items->kind == Value::Null) {
            if (n != 0) fail(std::string(what) + " has entries but no array");
            return {0, nullptr};
        }
        const Array* arr = lookup<Array>(*items);
        if (!arr) fail(std::string(what) + " has elements of the wrong kind");
        if (n > arr->length) fail(std::string(what) + " size beyond its array");
        return {n, arr};
    }

    std::vector<std::optional<std::string>> stringList(const Value& v, std::string_view what) const {
        auto [n, arr] = list<StringArrayObj>(v, what);
        // Null slots cost no bytes in a run, but every entry of the record
        // costs memory: a file can claim no more entries than it has bytes.
        if (static_cast<std::size_t>(n) > size_) fail(std::string(what) + " size the file cannot hold");
        std::vector<std::optional<std::string>> out(static_cast<std::size_t>(n));
        if (!arr) return out;
        for (const auto& [index, value] : arr->items) {
            if (index >= n) break;
            const StringObj* s = lookup<StringObj>(value);
            if (!s) fail(std::string(what) + " element is not a string");
            out[static_cast<std::size_t>(index)] = s->value;
        }
        return out;
    }

    std::vector<float> floatList(const Value& v, std::string_view what) const {
        auto [n, arr] = list<PrimArrayObj>(v, what);
        if (!arr) return {};
        if (arr->prim != kPrimSingle) fail(std::string(what) + " elements are not float32");
        return {arr->singles.begin(), arr->singles.begin() + n};
    }

    Save toSave() const {
        const ClassObj& obj = findSave();
        Save save;
        if (const Value* level = obj.member("level")) {
            if (level->kind != Value::Primitive || level->prim != kPrimInt32) fail("level is not an int32");
            save.level = static_cast<std::int32_t>(static_cast<std::uint32_t>(level->bits));
        }
        const Value* pieza = obj.member("pieza");
        if (!pieza || pieza->kind == Value::Null) fail("Save has no pieza list");
        save.pieza = stringList(*pieza, "pieza");
        // An absent or null position list reads as empty: the board builder
        // stops at the first entry without a position.
        std::vector<float>* lists[] = {&save.positionx, &save.positiony, &save.positionz};
        const char* names[] = {"positionx", "positiony", "positionz"};
        for (int k = 0; k < 3; ++k) {
            const Value* v = obj.member(names[k]);
            if (v && v->kind != Value::Null) *lists[k] = floatList(*v, names[k]);
        }
        const Value* fijo = obj.member("fijo");
        save.hasFijo = fijo && fijo->kind != Value::Null;
        if (save.hasFijo) save.fijo = stringList(*fijo, "fijo");
        return save;
    }

    Cursor in_;
    std::size_t size_;
    std::int32_t rootId_ = 0;
    // Ordered maps: ids come from the file, and a hash table keyed by them
    // could be made to collide on purpose.
    std::map<std::int32_t, Object> objects_;
    std::map<std::int32_t, std::shared_ptr<const Layout>> layouts_;
    std::vector<std::int32_t> classOrder_;
    std::set<std::int32_t> libraries_;
    std::vector<std::int32_t> libraryRefs_;
    std::vector<std::int32_t> refs_;
};

}  // namespace

LevelFileRead readLevelFile(std::span<const std::uint8_t> bytes) {
    try {
        return LevelFileRead{NrbfReader(bytes).read(), {}};
    } catch (const Failure& f) {
        return LevelFileRead{std::nullopt, "unreadable: " + f.reason};
    }
}

}  // namespace fontanal
