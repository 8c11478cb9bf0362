/*
 * Awake clones the water control and copies the inlet values into it; start then sets the layer,
 * materials and plants of the piece itself.
 */
#include "pieces/control_pieza.h"

namespace fontanal {

using namespace engine;

void ControlPieza::handPlainValues(WaterWiring& w) const {
  for (int k = 1; k <= 6; ++k) w.ori[k] = origen[k];
  for (int k = 1; k <= 4; ++k) w.dirCentro[k] = dirCentro[k];
  w.activarFuente = activarFuente;
  w.excepcionMap1 = excepcionMap1;
}

void ControlPieza::awake() {
  if (WaterWiring* w = cloneWaterControl(0.1f)) handPlainValues(*w);
}

void ControlPieza::sidePlants(bool coloured) {
  const bool bloque = rootNameHas("Bloque");
  for (int k = 1; k <= 4; ++k) {
    // A side without an inlet gets the plain plant. An inlet side gets plantaOrigen when dirCentro
    // is 1 under the coloured rule, otherwise when the root's name holds "Bloque".
    if (!origen[k])
      sidePlant(plantaLado, k, true);
    else if (coloured ? dirCentro[k] == 1 : bloque)
      sidePlant(plantaOrigen, k, true);
  }
}

void ControlPieza::start() {
  GameObject* o = objeto.get();
  if (esPiezaFija && !designScene() && o) o->setLayer(layers::kDefault);
  applyMaterialsInOrder(o, true, esPiezaFija);
  if (esTextura4 && esPiezaFija) {
    sidePlants(false);
    if (rootNameHas("Bloque")) topPlant();
  }
}

}  // namespace fontanal
