#include "pieces/control_pieza_cubeta_b.h"

namespace fontanal {

using namespace engine;

void ControlPiezaCubetaB::setColor(int c) {
  color = c;
  // The water control has not started yet: its inlets still get this colour.
  if (WaterWiring* w = wiring()) w->color = c;
}

void ControlPiezaCubetaB::awake() {
  if (WaterWiring* w = cloneWaterControl(0.1f)) {
    for (int k = 1; k <= 5; ++k) w->ori[k] = ori[k];
    w->color = color;
    w->tipoFuente = tipoFuente;
  }
  if (!designScene())
    if (GameObject* o = objeto.get()) {
      o->setTag("Map");
      o->setLayer(layers::kSuelo1);
    }
}

void ControlPiezaCubetaB::start() {
  if (!esPiezaFija) return;
  setMaterial(objeto.get(), materialFijo);
  setMaterial(objeto1.get(), materialFijo1);
}

}  // namespace fontanal
