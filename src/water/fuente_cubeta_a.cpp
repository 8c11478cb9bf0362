/*
 * Admits water when the last valid colour read from a tag equals the pool's.
 */
#include "water/fuente_cubeta_a.h"

namespace fontanal {

bool FuenteCubetaA::admits(const engine::GameObject& w) {
  checkColor = w.tag();
  if (int c = colourNumber(checkColor); c >= 1 && c <= 3) colorCubeta1 = c;
  return colorCubeta1 == colorCubeta;
}

}  // namespace fontanal
