#include "play/level_catalogue.h"

#include <array>
#include <cmath>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/storage.h"

namespace fontanal {

namespace {

bool cellOf(const nlohmann::json& j, float& x, float& z) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  x = j[0].get<float>();
  z = j[1].get<float>();
  return std::isfinite(x) && std::isfinite(z);
}

// A quick pass over a catalogue's text that finds the entries of one level
// without building the document: it checks the JSON grammar as it goes and
// keeps the extent of every object in "levels" whose "level" is that number.
// Anything it does not judge with certainty (escapes, non-ASCII bytes,
// exponents, a key given twice, an odd "level") makes it give up, and the
// caller parses the whole text instead.
class EntryScan {
 public:
  EntryScan(std::string_view text, int level) : t_(text), level_(level) {}

  // False when unsure or when the text is not plain valid JSON.
  bool run() {
    ws();
    bool levelsSeen = false;
    const bool ok = object([&](std::string_view key) {
      if (key != "levels") return value(1);
      if (levelsSeen) return false;
      levelsSeen = true;
      return levels();
    });
    ws();
    // No "levels" at all: let the full reader say so.
    return ok && levelsSeen && i_ == t_.size();
  }
  const std::vector<std::string_view>& found() const { return found_; }

 private:
  static constexpr int kMaxDepth = 64;
  static constexpr auto kStringStop = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
    return t;
  }();

  // The hot loops work on locals: a store to the index member could
  // otherwise be taken to change the text's size, read again every byte.
  void ws() {
    const char* d = t_.data();
    const std::size_t n = t_.size();
    std::size_t i = i_;
    while (i < n && (d[i] == ' ' || d[i] == '\n' || d[i] == '\r' || d[i] == '\t')) ++i;
    i_ = i;
  }
  bool eat(char c) {
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool str(std::string_view& out) {
    if (!eat('"')) return false;
    const std::size_t from = i_;
    // One table look-up a byte: the quote ends the string, and an escape, a
    // control or a non-ASCII byte is for the full reader.
    const char* d = t_.data();
    const std::size_t n = t_.size();
    std::size_t i = i_;
    while (i < n && !kStringStop[static_cast<unsigned char>(d[i])]) ++i;
    i_ = i;
    if (i == n || d[i] != '"') return false;
    out = t_.substr(from, i_ - from);
    ++i_;
    return true;
  }
  // A number as JSON writes it; `integer` when it has no fraction.
  bool number(std::string_view& out, bool& integer) {
    const std::size_t from = i_;
    eat('-');
    if (eat('0')) {
    } else if (i_ < t_.size() && t_[i_] >= '1' && t_[i_] <= '9') {
      digits();
    } else {
      return false;
    }
    integer = true;
    if (eat('.')) {
      integer = false;
      if (digits() == 0) return false;
    }
    // An exponent may overflow, which makes the whole text unreadable.
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) return false;
    out = t_.substr(from, i_ - from);
    return out.size() <= 300;  // a longer one may not be finite either
  }
  std::size_t digits() {
    const char* d = t_.data();
    const std::size_t n = t_.size(), from = i_;
    std::size_t i = from;
    while (i < n && d[i] >= '0' && d[i] <= '9') ++i;
    i_ = i;
    return i - from;
  }
  bool word(std::string_view w) {
    if (t_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  // Items from `open` to `close` with commas between, each read by `item()`.
  template <class F>
  bool sequence(char open, char close, F&& item) {
    if (!eat(open)) return false;
    ws();
    if (eat(close)) return true;
    for (;;) {
      ws();
      if (!item()) return false;
      ws();
      if (eat(',')) continue;
      return eat(close);
    }
  }
  // An object from its '{', each member's value read by `member(key)`.
  template <class F>
  bool object(F&& member) {
    return sequence('{', '}', [&] {
      std::string_view key;
      if (!str(key)) return false;
      ws();
      if (!eat(':')) return false;
      ws();
      return member(key);
    });
  }
  // A list from its '[', each item read by `item()`.
  template <class F>
  bool list(F&& item) {
    return sequence('[', ']', item);
  }
  bool value(int depth) {
    if (depth > kMaxDepth || i_ >= t_.size()) return false;
    const char c = t_[i_];
    if (c == '{') return object([&](std::string_view) { return value(depth + 1); });
    if (c == '[') return list([&] { return value(depth + 1); });
    if (c == '"') {
      std::string_view s;
      return str(s);
    }
    if (c == 't') return word("true");
    if (c == 'f') return word("false");
    if (c == 'n') return word("null");
    std::string_view n;
    bool integer = false;
    return number(n, integer);
  }
  // The "levels" list: every entry is checked, the wanted ones are kept.
  bool levels() {
    return list([&] {
      const std::size_t from = i_;
      if (i_ < t_.size() && t_[i_] == '{') return entry(from);
      return value(2);  // not an object: no entry, but let the full reader judge
    });
  }
  bool entry(std::size_t from) {
    bool hasLevel = false;
    int level = 0;
    const bool ok = object([&](std::string_view key) {
      if (key != "level") return value(3);
      std::string_view n;
      bool integer = false;
      // One plain integer that fits; anything else is for the full reader.
      if (hasLevel || !number(n, integer) || !integer || n.size() > 9) return false;
      hasLevel = true;
      level = std::stoi(std::string(n));
      return true;
    });
    if (!ok) return false;
    if (hasLevel && level == level_) found_.push_back(t_.substr(from, i_ - from));
    return true;
  }

  std::string_view t_;
  std::size_t i_ = 0;
  int level_;
  std::vector<std::string_view> found_;
};

}  // namespace

CatalogueText parseCatalogue(std::string_view text) {
  CatalogueText out;
  const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
    out.error = "not a catalogue: expected {\"version\":1,\"levels\":[...]}";
    return out;
  }
  std::set<int> seen;
  for (const nlohmann::json& l : doc["levels"]) {
    CatalogueItem& item = out.items.emplace_back();
    if (!l.is_object() || !l.contains("level") || !l["level"].is_number_integer()) {
      item.fault = CatalogueFault::NoLevel;
      item.why = "a catalogue entry without a level number";
      continue;
    }
    CatalogueEntry& e = item.entry;
    e.level = l["level"].get<int>();
    const std::string where = "level " + std::to_string(e.level) + ": ";
    if (l.contains("par") && l["par"].is_number_integer()) e.par = l["par"].get<int>();
    if (l.contains("moves")) {
      if (!l["moves"].is_array()) {
        item.fault = CatalogueFault::MovesNotAList;
        item.why = where + "moves is not a list";
      } else {
        for (const nlohmann::json& m : l["moves"]) {
          CatalogueMove mv;
          if (!m.is_object() || !m.contains("from") || !m.contains("to") || !cellOf(m["from"], mv.fromX, mv.fromZ) ||
              !cellOf(m["to"], mv.toX, mv.toZ)) {
            e.moves.clear();  // a list with a hole is no solution
            item.fault = CatalogueFault::BadMove;
            item.why = where + "a move needs \"from\":[x,z] and \"to\":[x,z]";
            break;
          }
          e.moves.push_back(mv);
        }
      }
    }
    if (!seen.insert(e.level).second && item.fault == CatalogueFault::None) {
      item.fault = CatalogueFault::Repeated;
      item.why = where + "listed twice";
    }
  }
  return out;
}

LevelCatalogue LevelCatalogue::parse(const std::vector<std::uint8_t>& bytes) {
  LevelCatalogue c;
  const CatalogueText text =
      parseCatalogue(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  for (const CatalogueItem& item : text.items) {
    // Play wants a par; an entry it cannot place or that gives none is no entry.
    if (item.fault == CatalogueFault::NoLevel || item.entry.par < 0) continue;
    Entry e;
    e.par = item.entry.par;
    for (const CatalogueMove& m : item.entry.moves)
      e.moves.emplace_back(engine::Vec2(m.fromX, m.fromZ), engine::Vec2(m.toX, m.toZ));
    c.entries_[item.entry.level] = std::move(e);
  }
  return c;
}

LevelCatalogue LevelCatalogue::parseLevel(const std::vector<std::uint8_t>& bytes, int level) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EntryScan scan(text, level);
  LevelCatalogue c;
  if (scan.run()) {
    // The level's own entries, in file order, read by the same rules.
    std::string part = "{\"levels\":[";
    for (std::size_t k = 0; k < scan.found().size(); ++k) {
      if (k) part += ',';
      part += scan.found()[k];
    }
    part += "]}";
    c = parse(std::vector<std::uint8_t>(part.begin(), part.end()));
  } else {
    c = parse(bytes);
  }
  // Only the one level: the answer does not depend on which way it was read.
  LevelCatalogue one;
  if (auto e = c.entry(level)) one.entries_[level] = std::move(*e);
  return one;
}

LevelCatalogue LevelCatalogue::load(const engine::Storage& storage, int level) {
  auto bytes = storage.loadResource("catalogue");
  if (!bytes) return LevelCatalogue{};
  return parseLevel(*bytes, level);
}

LevelCatalogue LevelCatalogue::load(const engine::Storage& storage) {
  auto bytes = storage.loadResource("catalogue");
  if (!bytes) return LevelCatalogue{};
  // Every level start asks; the file is the same one nearly always, and
  // comparing its bytes costs far less than parsing its JSON again.
  static std::mutex m;
  static std::vector<std::uint8_t> lastBytes;
  static LevelCatalogue last;
  std::lock_guard<std::mutex> lock(m);
  if (*bytes != lastBytes) {
    last = parse(*bytes);
    lastBytes = std::move(*bytes);
  }
  return last;
}

std::optional<LevelCatalogue::Entry> LevelCatalogue::entry(int level) const {
  auto it = entries_.find(level);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::optional<int> LevelCatalogue::par(int level) const {
  auto it = entries_.find(level);
  if (it == entries_.end()) return std::nullopt;
  return it->second.par;
}

}  // namespace fontanal
