/*
 * Builds the scene's title from the part's title and the level's number within that part, then
 * writes it to the labels.
 */
#include "play/leveltexto.h"

#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "play/level_labels.h"

namespace fontanal {

std::string Leveltexto::tituloParte(int parte) {
  const std::string_view title = partTitle(parte);
  if (title.empty()) return {};
  // Two blanks before "LEVEL".
  return std::string(title) + "  LEVEL ";
}

void Leveltexto::start() {
  const int parte = shared::UIManagerSelScript0::parte;
  // With no title for the part, texto and textoB keep their scene values, yet the labels below are
  // still written from them.
  if (!tituloParte(parte).empty()) {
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
