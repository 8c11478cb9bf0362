/*
 * Awake clones the water control at full scale, hands it the pouring sides and colour, and sets
 * the collider's tag and layer. Start dresses the renderer object and adds plants by the root's
 * name.
 */
#include "pieces/control_pieza_fuente.h"

namespace fontanal {

using namespace engine;

void ControlPiezaFuente::setColor(int c) {
  color = c;
  if (WaterWiring* w = wiring()) w->color = c;
}

void ControlPiezaFuente::awake() {
  if (WaterWiring* w = cloneWaterControl(1.0f)) {
    for (int k = 1; k <= 4; ++k) w->cascada[k] = cascada[k];
    w->color = color;
  }
  if (!designScene())
    if (GameObject* o = objetoCollider.get()) {
      o->setTag("Map");
      o->setLayer(indicadorSuelo1 ? layers::kSuelo1 : layers::kDefault);
    }
}

void ControlPiezaFuente::start() {
  applyMaterialsInOrder(objetoRenderer.get(), true, true);
  if (!esTextura4) return;
  if (rootNameHas("Ladrillo")) {
    std::optional<float> turn;
    static constexpr float kTurn[5] = {0, -180, -90, 0, 90};
    // The highest pouring side wins: with cascada 1 and 3 set, turn ends at 0, not -180.
    for (int k = 1; k <= 4; ++k)
      if (cascada[k]) turn = kTurn[k];
    if (GameObject* g = plant(plantaUnica, Vec3(0), 0, Vec3(1)); g && turn)
      g->transform()->setLocalEulerAngles(Vec3(0, *turn, 0));
  }
  if (rootNameHas("Bloque")) {
    // With the low rule off, side plants keep the tall form at any height.
    for (int k = 1; k <= 4; ++k) sidePlant(cascada[k] ? plantaOrigen : plantaLado, k, false);
    topPlant();
  }
}

}  // namespace fontanal
