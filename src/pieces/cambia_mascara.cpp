/*
 * Tags and layers a side brick's collider on awake, then on start applies its materials and, with
 * esTextura4 set, plants an object turned to suit the brick.
 */
#include "pieces/cambia_mascara.h"

namespace fontanal {

using namespace engine;

void cambiaMascara::awake() {
  if (designScene()) return;
  if (GameObject* o = objetoCollider.get()) {
    o->setTag("Map");
    o->setLayer(layers::kSuelo1);
  }
}

void cambiaMascara::start() {
  applyMaterialsInOrder(objetoRenderer.get(), true, true);
  if (!esTextura4) return;
  GameObject* g = plant(plantaUnica, Vec3(0), 0, Vec3(10));
  if (!g) return;
  static const std::pair<const char*, float> kTurns[] = {
      {"LadrilloLateral1", 0}, {"LadrilloLateral2", 90}, {"LadrilloLateral3", -180}, {"LadrilloLateral4", -90}};
  // Without a matching name the planted rotation of 0 stays.
  for (auto& [n, t] : kTurns)
    if (rootNameHas(n)) g->transform()->setLocalEulerAngles(Vec3(0, t, 0));
}

}  // namespace fontanal
