#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/math.h"

namespace fontanal::engine {
class Storage;
}

namespace fontanal {

// The facts of the generated levels that play needs: par and one par move
// list per level, read from the packaged "catalogue" (assets/levels/catalogue.json).
// A missing or unreadable file, or a level without an entry, simply has none:
// the game then plays without par.
class LevelCatalogue {
 public:
  struct Entry {
    int par = -1;
    // World x, z of the lifted cell and of the cell dropped on.
    std::vector<std::pair<engine::Vec2, engine::Vec2>> moves;
  };

  // Parses the catalogue's JSON; entries that are not well formed are skipped.
  static LevelCatalogue parse(const std::vector<std::uint8_t>& bytes);
  // The packaged catalogue (empty when there is none).
  static LevelCatalogue load(const engine::Storage& storage);

  std::optional<Entry> entry(int level) const;
  std::optional<int> par(int level) const;
  bool empty() const { return entries_.empty(); }

 private:
  std::map<int, Entry> entries_;
};

}  // namespace fontanal
