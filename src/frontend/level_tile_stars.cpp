/*
 * Fills the set labels from the stored best stars and switches off those whose count is zero, once
 * in awake.
 */
#include "frontend/level_tile_stars.h"

#include "core/shared/ui_manager_sel_script0.h"
#include "engine/engine.h"
#include "play/level_stars.h"

namespace fontanal {

void LevelTileStars::awake() {
  // For part 2 the base is 50, so index 0 reads level 51.
  const int base = 50 * (shared::UIManagerSelScript0::parte - 1);
  for (std::size_t i = 0; i < estrellas.size(); ++i) {
    engine::ui::Text* t = estrellas[i].get();
    if (!t) continue;
    const int stars = level_stars::best(engine().prefs(), base + static_cast<int>(i) + 1);
    t->text = level_stars::text(stars);
    t->gameObject()->setActive(stars > 0);
  }
}

}  // namespace fontanal
