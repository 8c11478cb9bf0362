#include "play/level_complete.h"

#include <string>

#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/engine.h"

namespace fontanal {

void LevelComplete::start() {
  const std::string key = "levelMaxP" + std::to_string(shared::UIManagerSelScript0::parte);
  engine::Preferences& prefs = engine().prefs();
  const int nivel = shared::ControladorJuego::nivelActual;
  // Read into the part's range: a value stored beyond it must not stop the
  // record, one below it must not hide a real completion.
  const int parte = shared::UIManagerSelScript0::parte;
  if (prefs.getIntIn(key, 0, 50 * (parte - 1), 50 * parte) < nivel) prefs.setInt(key, nivel);
}

}  // namespace fontanal
