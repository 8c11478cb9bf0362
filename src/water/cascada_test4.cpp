/*
 * Probes five depths beside the piece and, when the first one that hits ground changes, replaces
 * the fall with a clone stretched to that height.
 */
#include "water/cascada_test4.h"

namespace fontanal {

using namespace engine;

void CascadaTest4::update() {
  static constexpr float kDepths[5] = {0, 7.92f, 16, 24, 30};
  int h = 0;
  const Vec3 base = transform()->position() + Vec3(0, 0, -20);
  for (int i = 0; i < 5; ++i) {
    const Vec3 p = base - Vec3(0, kDepths[i], 0);
    if (GameObject* m = esferita.get()) m->transform()->setPosition(p);
    if (engine().checkSphere(p, sphereRadius, mascaraSuelo)) {
      h = i;
      break;
    }
  }
  altura = h;
  if (altura == altura_old) return;
  altura_old = altura;
  destroySlot(cascada);
  // Height 0 means ground at the top depth or at none of the five; neither gets a fall.
  if (h == 0) return;
  static const Vec3 kOffset[5] = {{}, {-3.13f, 0, 0}, {0, 0, 3.13f}, {3.13f, 0, 0}, {0, 0, -3.13f}};
  static constexpr float kTurn[5] = {0, 90, 180, 270, 0};
  const int s = side();
  // Height 3 gives y = -0.57 - 2 = -2.57 and a y scale of 2 * 0.15 + 0.07 = 0.37.
  cascada = cloneChild(plantillaCascada, Vec3(kOffset[s].x, -0.57f - (h - 1), kOffset[s].z), kTurn[s],
                       Vec3(0.3f, (h - 1) * 0.15f + 0.07f, 0.2f));
  placeExitSphere((h - 1) * -0.8f - 0.8f);
  setActive(esferaSalida, true);
}

}  // namespace fontanal
