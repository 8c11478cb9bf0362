#include "play/panel_credits.h"

#include "engine/preferences.h"

namespace fontanal::panel_credits {

namespace {
constexpr int kStartCredits = 6;  // "NumSoluciones" of a new player
}

std::string key(int part, int panel) { return "CreditoPanelP" + std::to_string(part) + "_" + std::to_string(panel); }

int award(engine::Preferences& prefs, int part, int progress) {
  if (part < 1 || part > 11) return 0;
  const int base = 50 * (part - 1);
  int added = 0;
  for (int panel = 1; panel <= 5; ++panel) {
    if (progress < base + 10 * panel) break;  // levels open in order: later panels are not done either
    if (prefs.getInt(key(part, panel), 0) == 1) continue;
    prefs.setInt(key(part, panel), 1);
    ++added;
  }
  if (added > 0) prefs.setInt("NumSoluciones", prefs.getInt("NumSoluciones", kStartCredits) + added);
  return added;
}

}  // namespace fontanal::panel_credits
