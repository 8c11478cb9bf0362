/*
 * Keeps one spout clone on the piece while it is active and its probe finds nothing above, and
 * destroys it when either condition ends.
 */
#include "water/cascada_test1.h"

namespace fontanal {

using namespace engine;

bool CascadaTest1::covered() {
  const Vec3 p = transform()->position() + Vec3(0, distan_y, 0);
  if (GameObject* m = esferita.get()) m->transform()->setPosition(p);
  return engine().checkSphere(p, sphereRadius, mascaraSuelo);
}

void CascadaTest1::spout(const Template& t, float y) {
  // An unset template leaves surtidor empty, so update() tries again on the next uncovered frame.
  if (!t) return;
  GameObject* g = engine().instantiate(t, transform()->position(), Vec3(0), transform());
  if (!g) return;
  g->transform()->setLocalPosition(Vec3(0, y, 0));
  surtidor = g;
}

void CascadaTest1::update() {
  if (activa != 1) {
    if (GameObject* s = surtidor.get()) engine().destroy(s);
    surtidor.reset();
    return;
  }
  if (covered()) {
    if (GameObject* s = surtidor.get()) engine().destroy(s);
    surtidor.reset();
  } else if (!surtidor) {
    spout(plantillaSurtidorK[color >= 1 && color <= 3 ? color : 4], 0.7f);
  }
}

}  // namespace fontanal
