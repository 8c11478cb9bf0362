/*
 * Maps level numbers to parts and parts to titles and scenes by arithmetic and two fixed tables,
 * whose entries must stay in part order.
 */
#include "core/parts.h"

#include <array>

namespace fontanal {

namespace {
// Index 0 is part 1.
constexpr std::array<std::string_view, 11> kPlayScenes{
    "Levely5",       "Levely5",       "Levely5", "Levely5", "Levely5",  // 5x5 parts
    "Levely5_6x6",   "Levely5_6x6",                                     // mixed parts
    "Levely5_7x7",                                                      // maniac
    "Levely5_basic", "Levely5_basic",                                   // basic and pools
    "Levely5_6x6",                                                      // pools 6x6
};
constexpr std::array<std::string_view, 11> kTitles{"EASY",   "HARD",   "MASTER", "GENIUS", "NUEVOS",   "MIX",
                                                   "MIXnew", "MANIAC", "BASIC",  "POOLS",  "POOLS 6x6"};
}  // namespace

std::string_view partTitle(int parte) {
  if (parte < 1 || parte > static_cast<int>(kTitles.size())) return {};
  return kTitles[static_cast<std::size_t>(parte - 1)];
}

// Level 50 gives 49 / 50 + 1 = 1 and level 51 gives 2. The result has no upper bound: level 551
// gives 12, which the two table lookups answer with their fallbacks.
int partOfLevel(int level) { return level <= 0 ? 1 : (level - 1) / 50 + 1; }

std::string_view playSceneOfPart(int parte) {
  if (parte < 1 || parte > static_cast<int>(kPlayScenes.size())) return "Levely5";
  return kPlayScenes[static_cast<std::size_t>(parte - 1)];
}

// Nothing is range-checked, so the level must belong to the part: level 120 in part 3 gives 20.
int levelInPart(int nivel, int parte) { return parte == 11 ? nivel - 500 : nivel - 50 * (parte - 1); }

}  // namespace fontanal
