#pragma once
#include <string>

namespace fontanal::engine {
class Preferences;
}

namespace fontanal::level_stars {

// Stars for a level completed in `moves` against `par`: three at par (or
// under), two up to par + 2, one beyond. A level solved after a hint gets at
// most two. 0 when par is unknown (-1): without par there is nothing to grade.
int starsFor(int moves, int par, bool hinted);

// The best stars of a level, kept in the preferences ("Estrellas" + level).
std::string key(int level);
int best(const engine::Preferences& prefs, int level);
// Keeps the better of the stored and the new value; true when it improved.
bool record(engine::Preferences& prefs, int level, int stars);

// "★★☆" for 2 of 3; empty for 0.
std::string text(int stars);

}  // namespace fontanal::level_stars
