#include "play/level_complete.h"

#include <algorithm>

#include "core/part_progress.h"

#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/engine.h"

namespace fontanal {

void LevelComplete::start() {
  engine::Preferences& prefs = engine().prefs();
  const int nivel = shared::ControladorJuego::nivelActual;
  // Read into the part's range: a value stored beyond it must not stop the
  // record, one below it must not hide a real completion.
  const int parte = shared::UIManagerSelScript0::parte;
  const int floor = progressFloor(parte);
  if (std::clamp(recordedProgress(prefs, parte), floor, floor + 50) < nivel) prefs.setInt(progressKey(parte), nivel);
}

}  // namespace fontanal
