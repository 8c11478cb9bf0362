/*
 * On start, hides the buttons, turns the current level into its number within the part, writes
 * that to the labels and shows the buttons that fit.
 */
#include "play/caja_complete.h"

#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "play/level_labels.h"

namespace fontanal {

void CajaComplete::start() {
  for (const auto& b : {buttonNext, buttonHome, buttonHome1})
    if (b) b->setActive(false);
  nivelPack = levelInPart(shared::ControladorJuego::nivelActual, shared::UIManagerSelScript0::parte);
  texto = "LEVEL " + std::to_string(nivelPack);
  for (const auto& l : labelLevel) labels::setText(l, texto);
  // Level 49 shows next and home; level 50 shows buttonHome1 alone.
  const bool last = nivelPack == 50;
  if (buttonHome1) buttonHome1->setActive(last);
  if (buttonNext) buttonNext->setActive(!last);
  if (buttonHome) buttonHome->setActive(!last);
}

}  // namespace fontanal
