/*
 * Awake gives the cloned water control its four inlet flags; start sets a fixed piece's layer and
 * applies its materials.
 */
#include "pieces/control_pieza_pfuente.h"

namespace fontanal {

using namespace engine;

void ControlPiezaPfuente::awake() {
  if (WaterWiring* w = cloneWaterControl(0.1f))
    for (int k = 1; k <= 4; ++k) w->ori[k] = ori[k];
}

void ControlPiezaPfuente::start() {
  GameObject* o = objeto.get();
  if (esPiezaFija && !designScene() && o) o->setLayer(layers::kDefault);
  applyMaterialsInOrder(o, true, true);
}

}  // namespace fontanal
