/*
 * Passes the pool's colour and kind to each FuenteCubetaB inlet while the base class wires it;
 * other inlet types are skipped.
 */
#include "water/agua_control_cub_b.h"

#include "water/fuente_cubeta_b.h"

namespace fontanal {

void AguaControlCubB::handExtra(InletBase& inlet, int /*k*/) {
  if (auto* in = dynamic_cast<FuenteCubetaB*>(&inlet)) {
    in->colorCubeta = color;
    in->tipoFuente = tipoFuente;
  }
}

}  // namespace fontanal
