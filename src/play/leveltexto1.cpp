/*
 * Fetches the level title once at start for its labels.
 */
#include "play/leveltexto1.h"

#include "play/level_labels.h"

namespace fontanal {

void Leveltexto1::start() {
  texto = labels::levelTitle();
  for (const auto& l : textos) labels::setText(l, texto);
}

}  // namespace fontanal
