#include "play/level_catalogue.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/storage.h"

namespace fontanal {

namespace {

bool cellOf(const nlohmann::json& j, engine::Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = engine::Vec2(j[0].get<float>(), j[1].get<float>());
  return true;
}

}  // namespace

LevelCatalogue LevelCatalogue::parse(const std::vector<std::uint8_t>& bytes) {
  LevelCatalogue c;
  const nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) return c;
  for (const nlohmann::json& l : doc["levels"]) {
    if (!l.is_object() || !l.contains("level") || !l["level"].is_number_integer()) continue;
    if (!l.contains("par") || !l["par"].is_number_integer()) continue;
    Entry e;
    e.par = l["par"].get<int>();
    if (e.par < 0) continue;
    if (l.contains("moves") && l["moves"].is_array())
      for (const nlohmann::json& m : l["moves"]) {
        engine::Vec2 from, to;
        if (!m.is_object() || !m.contains("from") || !m.contains("to") || !cellOf(m["from"], from) ||
            !cellOf(m["to"], to)) {
          e.moves.clear();  // a list with a hole is no solution
          break;
        }
        e.moves.emplace_back(from, to);
      }
    c.entries_[l["level"].get<int>()] = std::move(e);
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
