#include "play/leveltexto.h"

#include <array>

#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "play/level_labels.h"

namespace fontanal {

std::string Leveltexto::tituloParte(int parte) {
  // Two blanks before "LEVEL".
  static const std::array<const char*, 8> kTitles{"EASY 1  LEVEL ", "EASY 2  LEVEL ", "MASTER  LEVEL ",
                                                  "GENIUS  LEVEL ", "NUEVOS  LEVEL ", "MIX  LEVEL ",
                                                  "MIX  LEVEL ",    "MANIAC  LEVEL "};
  if (parte < 1 || parte > 8) return {};
  return kTitles[static_cast<std::size_t>(parte - 1)];
}

void Leveltexto::start() {
  const int parte = shared::UIManagerSelScript0::parte;
  if (parte >= 1 && parte <= 8) {
    const std::string n = std::to_string(levelInPart(shared::ControladorJuego::nivelActual, parte));
    texto = tituloParte(parte) + n;
    textoB = "LEVEL " + n;
  }
  labels::setText(textoFront, texto);
  for (const auto& l : textoPerfil) labels::setText(l, texto);
  labels::setText(textoSombra, texto);
  for (const auto& l : textos) labels::setText(l, textoB);
}

}  // namespace fontanal
