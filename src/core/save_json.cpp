/*
 * Converts a board record to a single line of JSON and back. Writing appends text straight to a
 * string, one piece at a time. Reading has two stages: a SAX handler builds a document tree as the
 * parser reports values, then the tree is checked strictly and split into the record's lists.
 * Syntax and content errors from both stages end as text in the result.
 */
#include "core/save_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace fontanal {

namespace {

using nlohmann::json;

void appendString(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    // Where char is signed, bytes above 0x7F are negative; the unsigned copy keeps UTF-8 bytes out
    // of the control character branch and the hex index in range.
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          static constexpr char hex[] = "0123456789abcdef";
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void appendFloat(std::string& out, float f) {
  if (std::isnan(f)) {
    out += "\"NaN\"";
    return;
  }
  if (std::isinf(f)) {
    out += f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  // A bare "-0" would read back as the integer 0 and lose its sign.
  if (f == 0.0f && std::signbit(f)) {
    out += "-0.0";
    return;
  }
  char buf[32];
  // Without a precision, to_chars gives the shortest text that restores the float, which fits well
  // within 32 bytes. A whole value may print without a fraction: 2.0f gives 2, which coordinate
  // takes through its integer branch.
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  out.append(buf, r.ptr);
}

void appendOptional(std::string& out, const std::optional<std::string>& s) {
  if (s)
    appendString(out, *s);
  else
    out += "null";
}

// Builds the document like nlohmann's own parser, except that a number with
// a fraction or exponent is read straight from its text as a float: reading
// it as a double first and then rounding to float could, rarely, land on the
// neighbouring float.
class FloatExactSax {
 public:
  explicit FloatExactSax(json& root) : root_(root) {}

  bool null() { return put(json(nullptr)); }
  bool boolean(bool b) { return put(json(b)); }
  bool number_integer(json::number_integer_t v) { return put(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return put(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t& text) {
    float f = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), f);
    // Widening a float to double is exact, so coordinate can cast it back unchanged. The pointer
    // test requires the whole token to have been consumed.
    if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return put(json(static_cast<double>(f)));
    return put(json(v));  // out of float range: left for the caller to refuse
  }
  bool string(json::string_t& s) { return put(json(std::move(s))); }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(json::object()); }
  // One key is enough at any depth: place uses it as soon as the member's value starts, and a new
  // key arrives before the next member.
  bool key(json::string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_array() { return close(); }
  // Returning false makes sax_parse return false; the message waits in error_ for saveFromJson.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  // Stores a value at the root, at the end of the open array or under the last key, and returns
  // its address in the tree. Addresses on the stack stay valid because only the innermost open
  // container grows; a parent gains nothing until its child closes.
  json* place(json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    // A repeated key overwrites: {"x": 1, "x": 2} keeps 2.
    json& slot = top[key_];
    slot = std::move(v);
    return &slot;
  }
  bool put(json v) {
    place(std::move(v));
    return true;
  }
  bool open(json v) {
    // The container goes into the tree before its address is stacked, so later values land in the
    // stored copy.
    stack_.push_back(place(std::move(v)));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  json& root_;
  std::vector<json*> stack_;
  std::string key_;
  std::string error_;
};

// Carries a failed content check out of the nested helpers to saveFromJson, which turns it into
// the error text.
struct JsonError {
  std::string reason;
};

float coordinate(const json& v, const std::string& where) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    throw JsonError{where + " is not a number"};
  }
  // This test holds for unsigned values too, so the getter is picked by signedness; one above the
  // int64 maximum would otherwise turn negative.
  if (v.is_number_integer()) {
    // Integer to float is a single correct rounding.
    return v.is_number_unsigned() ? static_cast<float>(v.get<std::uint64_t>())
                                  : static_cast<float>(v.get<std::int64_t>());
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    const auto f = static_cast<float>(d);
    // Floats widened by the handler pass. A double kept because from_chars refused its text fails:
    // 1e-50 becomes 0 as a float, which differs.
    if (static_cast<double>(f) != d) throw JsonError{where + " is out of the float range"};
    return f;
  }
  throw JsonError{where + " is not a number"};
}

std::optional<std::string> optionalString(const json& v, const std::string& where) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) throw JsonError{where + " is neither a string nor null"};
  return v.get<std::string>();
}

// Entries of one list: every piece up to the first that lacks the key.
template <class T, class Convert>
std::vector<T> column(const json& pieces, const char* key, Convert convert) {
  std::vector<T> out;
  bool ended = false;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const json& p = pieces[i];
    const std::string where = "pieces[" + std::to_string(i) + "]." + key;
    auto it = p.find(key);
    if (it == p.end()) {
      // The scan goes on past the gap to catch a later value. With x in pieces 0 and 2 only, piece
      // 2 is refused; accepting it would put its value at index 1, as if it were piece 1's.
      ended = true;
      continue;
    }
    if (ended) throw JsonError{where + " follows a piece without it"};
    out.push_back(convert(*it, where));
  }
  return out;
}

Save fromDocument(const json& doc) {
  if (!doc.is_object()) throw JsonError{"the document is not an object"};
  // Strict on purpose of the format: a misspelt key is reported instead of being dropped with its
  // value.
  for (const auto& [k, v] : doc.items())
    if (k != "level" && k != "pieces") throw JsonError{"unknown key \"" + k + "\""};
  auto level = doc.find("level");
  if (level == doc.end() || !level->is_number_integer()) throw JsonError{"\"level\" is missing or not an integer"};
  // Each signedness is compared in its own type, so a huge unsigned level cannot wrap into range.
  // 2147483647 fits, 2147483648 does not.
  const bool fits = level->is_number_unsigned()
                        ? level->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                        : level->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                              level->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!fits) throw JsonError{"\"level\" is out of the int32 range"};
  auto pieces = doc.find("pieces");
  if (pieces == doc.end() || !pieces->is_array()) throw JsonError{"\"pieces\" is missing or not an array"};

  bool anyCode = false;
  for (std::size_t i = 0; i < pieces->size(); ++i) {
    const json& p = (*pieces)[i];
    if (!p.is_object()) throw JsonError{"pieces[" + std::to_string(i) + "] is not an object"};
    for (const auto& [k, v] : p.items())
      if (k != "name" && k != "x" && k != "y" && k != "z" && k != "code")
        throw JsonError{"pieces[" + std::to_string(i) + "] has unknown key \"" + k + "\""};
    // Presence counts, not content: a single null code is enough to make this a record with codes.
    anyCode = anyCode || p.contains("code");
  }

  Save save;
  save.level = level->get<std::int32_t>();
  save.pieza = column<std::optional<std::string>>(*pieces, "name", optionalString);
  save.positionx = column<float>(*pieces, "x", coordinate);
  save.positiony = column<float>(*pieces, "y", coordinate);
  save.positionz = column<float>(*pieces, "z", coordinate);
  save.hasFijo = anyCode || pieces->empty();
  if (anyCode) {
    for (std::size_t i = 0; i < pieces->size(); ++i) {
      const json& p = (*pieces)[i];
      auto it = p.find("code");
      // Unlike the other lists, this one gets an entry for each piece, so gaps are allowed
      // anywhere. Codes "A", absent and null give "A", "N" and null.
      save.fijo.push_back(it == p.end() ? std::optional<std::string>("N")
                                        : optionalString(*it, "pieces[" + std::to_string(i) + "].code"));
    }
  }
  return save;
}

}  // namespace

std::string saveToJson(const Save& save) {
  // With hasFijo false, leftover codes neither lengthen the piece list nor get written.
  const std::size_t codes = save.hasFijo ? save.fijo.size() : 0;
  std::size_t count = save.pieza.size();
  for (std::size_t n : {save.positionx.size(), save.positiony.size(), save.positionz.size(), codes})
    count = std::max(count, n);

  std::string out = "{\"level\": " + std::to_string(save.level) + ", \"pieces\": [";
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ", ";
    out += '{';
    bool first = true;
    // Writes the comma, when one is due, and the key. The flag starts afresh for each piece, so a
    // piece past the end of the names opens with its next key and no stray comma.
    auto sep = [&](const char* key) {
      if (!first) out += ", ";
      first = false;
      appendString(out, key);
      out += ": ";
    };
    // Since i only rises, a short list's key is missing from the last pieces alone, the one kind
    // of gap column accepts.
    if (i < save.pieza.size()) {
      sep("name");
      appendOptional(out, save.pieza[i]);
    }
    if (i < save.positionx.size()) {
      sep("x");
      appendFloat(out, save.positionx[i]);
    }
    if (i < save.positiony.size()) {
      sep("y");
      appendFloat(out, save.positiony[i]);
    }
    if (i < save.positionz.size()) {
      sep("z");
      appendFloat(out, save.positionz[i]);
    }
    if (i < codes) {
      sep("code");
      appendOptional(out, save.fijo[i]);
    }
    out += '}';
  }
  out += "]}";
  return out;
}

SaveFromJson saveFromJson(std::string_view text) {
  // Declared before the handler, which keeps a reference to it and fills it during the parse.
  json doc;
  FloatExactSax sax(doc);
  bool ok = false;
  try {
    ok = json::sax_parse(text, &sax);
  } catch (const json::exception& e) {
    return {std::nullopt, e.what()};
  }
  // Text left over after the document also fails here, as sax_parse expects the end of input by
  // default.
  if (!ok) return {std::nullopt, sax.error().empty() ? "not JSON" : sax.error()};
  try {
    return {fromDocument(doc), {}};
  } catch (const JsonError& e) {
    return {std::nullopt, e.reason};
  } catch (const json::exception& e) {
    return {std::nullopt, e.what()};
  }
}

}  // namespace fontanal
