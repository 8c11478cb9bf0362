#include "play/level_catalogue.h"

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
