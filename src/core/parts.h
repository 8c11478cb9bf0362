#pragma once
#include <string_view>

namespace fontanal {

// The part (1..11) a level number belongs to, as level selection numbers
// them: levels 50 × (p − 1) + 1 .. 50 × p make part p; level 0 counts as part 1.
int partOfLevel(int level);

// The title of a part as part and level selection show it: "EASY", "HARD",
// "MASTER", "GENIUS", "NUEVOS", "MIX", "MIXnew", "MANIAC", "BASIC", "POOLS",
// "POOLS 6x6" for parts 1..11; empty outside.
std::string_view partTitle(int parte);

// The play scene of a part: its board size and look. Parts outside 1..11
// play in "Levely5", as level selection does.
std::string_view playSceneOfPart(int parte);

// The position 1..50 of a level in its part, as the titles and the complete
// box number it: part 11 counts from level 500, the others from 50 × (p − 1).
int levelInPart(int nivel, int parte);

}  // namespace fontanal
