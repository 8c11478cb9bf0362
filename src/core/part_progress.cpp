/*
 * Both reads share one preference key; the one that opens levels also holds the value to the
 * part's range, 50..100 for part 2.
 */
#include "core/part_progress.h"

#include "engine/preferences.h"

namespace fontanal {

std::string progressKey(int part) { return "levelMaxP" + std::to_string(part); }

int openedProgress(const engine::Preferences& prefs, int part) {
  const int lo = progressFloor(part);
  return prefs.getIntIn(progressKey(part), lo, lo, lo + 50);
}

int recordedProgress(const engine::Preferences& prefs, int part) { return prefs.getInt(progressKey(part), 0); }

}  // namespace fontanal
