/*
 * Scans the sides every frame, moving the marker to side 1's probe during the scan and to vector1
 * after it.
 */
#include "water/control_grifo.h"

namespace fontanal {

using namespace engine;

void ControlGrifo::update() {
  scan(false);
  checkCollisionSuelo = checkSuelo;
  if (GameObject* m = esferita.get()) m->transform()->setPosition(vector1);
}

void ControlGrifo::probed(int k, const Vec3& p) {
  if (k != 1) return;
  if (GameObject* m = esferita.get()) m->transform()->setPosition(p);
}

}  // namespace fontanal
