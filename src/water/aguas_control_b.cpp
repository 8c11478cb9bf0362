/*
 * Runs a search left pending as 9; doBuscarOrigen resets hayOrigen first, which consumes the
 * request.
 */
#include "water/aguas_control_b.h"

namespace fontanal {

void AguasControlB::update() {
  if (hayOrigen == 9) doBuscarOrigen();
}

}  // namespace fontanal
