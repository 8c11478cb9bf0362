/*
 * For a fixed block only, start puts the object on the default layer outside designer scenes,
 * dresses either the four pillars or the single body, and last adds plants where flagged.
 */
#include "pieces/control_fijo.h"

namespace fontanal {

using namespace engine;

void ControlFijo::start() {
  if (!esPiezaFija) return;  // a movable block keeps its template's look and layer
  if (!designScene())
    if (GameObject* o = objeto.get()) o->setLayer(layers::kDefault);
  if (rootNameHas("BloquePilars")) {
    for (int k = 1; k <= 4; ++k) applyMaterialsInOrder(pilar[k].get(), true, true);
  } else {
    applyMaterialsInOrder(objeto.get(), true, true);
  }
  if (esTextura4 && rootNameHas("BloqueFijo")) {
    for (int k = 1; k <= 4; ++k) sidePlant(plantaLado, k, true);
    topPlant();
  }
}

}  // namespace fontanal
