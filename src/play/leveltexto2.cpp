/*
 * Writes one title, fetched at start, to its labels.
 */
#include "play/leveltexto2.h"

#include "play/level_labels.h"

namespace fontanal {

void Leveltexto2::start() {
  texto = labels::levelTitle();
  for (const auto& l : textos) labels::setText(l, texto);
}

}  // namespace fontanal
