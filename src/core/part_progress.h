#pragma once
#include <string>

namespace fontanal::engine {
class Preferences;
}

namespace fontanal {

// A part's progress is the highest level of it the player has completed,
// kept in the preference "levelMaxP" + part. Level numbers of part p run
// from 50 × (p − 1) + 1 to 50 × p.
std::string progressKey(int part);
// The progress of a part with nothing completed: 50 × (p − 1).
constexpr int progressFloor(int part) { return 50 * (part - 1); }

// The progress as level selection opens levels by it: read into the part's
// range floor .. floor + 50, the floor when nothing is recorded, so a damaged
// or hand-edited value can neither lock the part nor overflow.
int openedProgress(const engine::Preferences& prefs, int part);
// The value as recorded, 0 when there is none and unbounded otherwise: what a
// completion compares itself with before it records.
int recordedProgress(const engine::Preferences& prefs, int part);

}  // namespace fontanal
