/*
 * Runs a side scan on two events: a collider of the water object layer enters the trigger, or the
 * block stands still for the first frame after moving. start() records the position, so the
 * starting place does not count as a move.
 */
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

void ControlBloque::start() {
  SideScanBase::start();
  ultimaPosicion_ = transform()->position();
}

void ControlBloque::update() {
  const Vec3 p = transform()->position();
  if (p != ultimaPosicion_) {
    ultimaPosicion_ = p;
    seMovio_ = true;
    return;
  }
  if (!seMovio_) return;
  // Cleared before the scan so that each stop gives one scan, not one per resting frame.
  seMovio_ = false;
  doProcesoCambio();
}

void ControlBloque::doProcesoCambio() {
  ++contador;
  scan(true);
}

}  // namespace fontanal
