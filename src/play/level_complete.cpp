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
  if (prefs.getInt(key, 0) < nivel) prefs.setInt(key, nivel);
}

}  // namespace fontanal
