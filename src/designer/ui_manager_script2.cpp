#include "designer/ui_manager_script2.h"

#include "core/shared/controlador_juego.h"

namespace fontanal {

void UIManagerScript2::awake() {
  const int n = shared::ControladorJuego::nivelActual;
  nivel = n != 0 ? n - 1 : 1;
  // A level past the list (or a list too short) clones nothing.
  if (nivel < 0 || static_cast<std::size_t>(nivel) >= niveles.size()) return;
  engine().instantiate(niveles[static_cast<std::size_t>(nivel)], engine::Vec3(0), engine::Vec3(0));
}

}  // namespace fontanal
