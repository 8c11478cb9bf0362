/*
 * Compares zero-based level numbers, counted across the parts, with the opened progress in awake.
 * Frames and locks are only ever switched off here, so the scene has to start with them on.
 */
#include "frontend/select_level1.h"

#include "core/part_progress.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/engine.h"
#include "frontend/ui_manager_sel_script.h"

namespace fontanal {

void SelectLevel1::awake() {
  const int parte = shared::UIManagerSelScript0::parte;
  levelMax = openedProgress(engine().prefs(), parte);
  if (parte == 1)
    if (auto* t = texto1.get()) t->text = std::to_string(levelMax);
  engine::setActive(etiqueta1, parte == 1);
  if (parte >= 6 && parte <= 11) engine::setActive(flecha, false);

  const int base = 50 * (parte - 1);
  for (std::size_t i = 0; i < 50; ++i) {
    const int n = base + static_cast<int>(i);
    // With part 2 and levelMax 53, n 50 to 52 are completed, 53 is open and 54 to 99 are locked.
    if (n > levelMax) {
      // Locked: the lock mark stays as the scene shows it.
      engine::setActive(cuadroActivo[i], false);
      engine::setActive(checkOk[i], false);
    } else {
      engine::setActive(candados[i], false);
      engine::setActive(checkOk[i], n < levelMax);
    }
  }
}

}  // namespace fontanal
