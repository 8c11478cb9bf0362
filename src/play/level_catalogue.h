#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace fontanal::engine {
class Storage;
}

namespace fontanal {

// One par move of the catalogue: the top piece of the stack at `from` (world
// x, z of the cell centre) is lifted and dropped on top of the stack at `to`.
struct CatalogueMove {
  float fromX = 0, fromZ = 0, toX = 0, toZ = 0;
};

struct CatalogueEntry {
  int level = 0;
  int par = -1;  // -1: not given
  std::vector<CatalogueMove> moves;
};

// What is wrong with one entry of a catalogue file.
enum class CatalogueFault {
  None,
  NoLevel,        // not an object with an integer "level"
  MovesNotAList,  // "moves" is there but not a list
  BadMove,        // a move without "from":[x,z] and "to":[x,z] of finite numbers
  Repeated,       // a level listed before (this entry is whole otherwise)
};

struct CatalogueItem {
  CatalogueEntry entry;  // what could be read; no moves when the moves are at fault
  CatalogueFault fault = CatalogueFault::None;
  std::string why;  // the fault in words, "level 3: moves is not a list"; empty without one
};

// A catalogue file (assets/levels/catalogue.json, written by `fontanal levels
// generate`) read once for every reader: each entry of "levels" in file order
// with what is wrong with it. Only "level", "par" and "moves" are read; the
// other fields are the generator's. The readers decide what a fault costs:
// check-levels refuses the whole file, play drops what it cannot use.
struct CatalogueText {
  std::string error;  // the text is not a catalogue at all; empty when it is
  std::vector<CatalogueItem> items;
};
CatalogueText parseCatalogue(std::string_view text);

// The facts of the generated levels that play needs: par and one par move
// list per level, read from the packaged "catalogue".
// A missing or unreadable file, or a level without an entry, simply has none:
// the game then plays without par.
class LevelCatalogue {
 public:
  struct Entry {
    int par = -1;
    // World x, z of the lifted cell and of the cell dropped on.
    std::vector<std::pair<engine::Vec2, engine::Vec2>> moves;
  };

  // Reads the catalogue's JSON; an entry without a level or a par is left
  // out, a move list with a fault leaves its entry without moves, a level
  // listed again replaces the earlier entry.
  static LevelCatalogue parse(const std::vector<std::uint8_t>& bytes);
  // The entry of one level only, as parse(bytes).entry(level) would give it;
  // a level start needs no more, and this skips building the whole document.
  static LevelCatalogue parseLevel(const std::vector<std::uint8_t>& bytes, int level);
  // The packaged catalogue (empty when there is none), whole or one level's.
  static LevelCatalogue load(const engine::Storage& storage);
  static LevelCatalogue load(const engine::Storage& storage, int level);

  std::optional<Entry> entry(int level) const;
  std::optional<int> par(int level) const;
  bool empty() const { return entries_.empty(); }

 private:
  std::map<int, Entry> entries_;
};

}  // namespace fontanal
