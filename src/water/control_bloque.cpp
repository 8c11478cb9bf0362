#include "water/control_bloque.h"

#include "engine/collider.h"

namespace fontanal {

using namespace engine;

FONTANAL_OPERATIONS(ControlBloque, FONTANAL_OP(ControlBloque, doActivarEsfera1),
                    FONTANAL_OP(ControlBloque, doActivarEsfera2), FONTANAL_OP(ControlBloque, doActivarEsfera3),
                    FONTANAL_OP(ControlBloque, doActivarEsfera4), FONTANAL_OP(ControlBloque, doProcesoCambio))

void ControlBloque::onTriggerEnter(Collider& other) {
  if (other.gameObject()->layer() == layers::kObjeto) doProcesoCambio();
}

void ControlBloque::doProcesoCambio() {
  ++contador;
  scan(true);
}

}  // namespace fontanal
