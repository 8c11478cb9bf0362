#include "play/leveltexto1.h"

#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "play/level_labels.h"

namespace fontanal {

void Leveltexto1::start() {
  const int n = levelInPart(shared::ControladorJuego::nivelActual, shared::UIManagerSelScript0::parte);
  texto = "LEVEL " + std::to_string(n);
  for (const auto& l : textos) labels::setText(l, texto);
}

}  // namespace fontanal
