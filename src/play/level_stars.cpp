/*
 * Grades a run in stars and keeps the best grade per level in the preferences, clamped to 0..3 on
 * both reading and writing.
 */
#include "play/level_stars.h"

#include <algorithm>

#include "engine/preferences.h"

namespace fontanal::level_stars {

int starsFor(int moves, int par, bool hinted) {
  if (par < 0 || moves < 0) return 0;
  // With par 4, 4 moves give 3, 6 give 2 and 7 give 1; a hint lowers only the 3.
  const int s = moves <= par ? 3 : moves <= par + 2 ? 2 : 1;
  return hinted ? std::min(s, 2) : s;
}

std::string key(int level) { return "Estrellas" + std::to_string(level); }

int best(const engine::Preferences& prefs, int level) { return std::clamp(prefs.getInt(key(level), 0), 0, 3); }

bool record(engine::Preferences& prefs, int level, int stars) {
  stars = std::clamp(stars, 0, 3);
  // A tie writes nothing, so 0 stars never creates an entry.
  if (stars <= best(prefs, level)) return false;
  prefs.setInt(key(level), stars);
  return true;
}

std::string text(int stars) {
  if (stars <= 0) return {};
  std::string s;
  for (int i = 1; i <= 3; ++i) s += i <= stars ? "\u2605" : "\u2606";
  return s;
}

}  // namespace fontanal::level_stars
