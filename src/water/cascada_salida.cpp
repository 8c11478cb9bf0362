/*
 * Builds a fall of constant height: once altura_old holds 2, update returns early. The side picks
 * offset and turn, so side 2 gets z 3.13 and 180 degrees.
 */
#include "water/cascada_salida.h"

namespace fontanal {

using namespace engine;

void CascadaSalida::update() {
  altura = 2;
  if (altura == altura_old) return;
  altura_old = altura;
  static constexpr float kZ[5] = {0, 0, 3.13f, 0, -3.13f};
  static constexpr float kTurn[5] = {0, 90, 180, 270, 0};
  const int s = side();
  destroySlot(cascada);
  cascada = cloneChild(plantillaCascada, Vec3(2.19f, -1.76f, kZ[s]), kTurn[s], Vec3(0.25f, 0.24f, 0.17f));
  placeExitSphere(-1.6f);
  setActive(esferaSalida, true);
}

}  // namespace fontanal
