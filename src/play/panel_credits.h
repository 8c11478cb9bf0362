#pragma once
#include <string>

namespace fontanal::engine {
class Preferences;
}

namespace fontanal::panel_credits {

// A solution credit for every panel of ten levels completed, once each.
// The mark of a paid-out panel: "CreditoPanelP" + part + "_" + panel (1..5).
std::string key(int part, int panel);

// Pays out the panels of `part` that `progress` (the highest level completed
// in the part) has completed and that were never paid: sets their marks and
// adds to "NumSoluciones". Returns the credits added.
int award(engine::Preferences& prefs, int part, int progress);

}  // namespace fontanal::panel_credits
