/*
 * Measures the drop beside the piece every frame and, when the height differs from the last one
 * handled, replaces the fall and moves its spheres.
 */
#include "water/cascada_test2.h"

namespace fontanal {

using namespace engine;

const CascadaTest2::Row& CascadaTest2::row(int h) {
  static const Row kRows[6] = {
      {0, 0, 0, 0, 0, 0, 0},
      {-0.289f, 0.42f, 0.2f, 0.5f, 1.811f, 1.8f, -0.41f},
      {-0.506f, 0.5f, 0.42f, 0.45f, 1.7f, 1.88f, -1.17f},
      {-0.726f, 0.5f, 0.7f, 0.45f, 1.7f, 1.9f, -1.93f},
      {-0.64f, 0.5f, 0.57f, 0.38f, 1.7f, 1.95f, -2.71f},
      {-0.712f, 0.5f, 0.65f, 0.38f, 1.7f, 1.95f, -3.47f},
  };
  return kRows[h >= 1 && h <= 5 ? h : 0];
}

void CascadaTest2::onEnable() {
  setActive(esferaFiltrante, false);
  // measure() can only answer 0 to 5 here, so -2 forces a rebuild on the next update() even if the
  // height is unchanged.
  altura_old = -2;
}

void CascadaTest2::start() {
  setActive(esferaFiltrante, false);
  altura_old = -2;
  color_old = 1;
}

void CascadaTest2::update() {
  static constexpr float kDepths[6] = {0, 7.92f, 15.84f, 23.76f, 31.68f, 39.6f};
  altura = measure(kDepths, 6, 0);
  if (altura == altura_old) return;
  rebuild();
  altura_old = altura;
}

void CascadaTest2::rebuild() {
  // Comes before the height check, so a drop that closes to 0 still removes the old fall and hides
  // both spheres.
  if (cascada) {
    destroySlot(cascada);
    setActive(esferaSalida, false);
    setActive(esferaFiltrante, false);
  }
  if (altura < 1 || altura > 5) return;
  const int c = color >= 1 && color <= 4 ? color : 1;
  if (GameObject* s = esferaSalida.get()) s->setTag(colourTag());
  const int i = altura == 1 ? 0 : altura <= 3 ? 1 : 2;
  const Row& r = row(altura);
  cascada = cloneChild(plantillaCaidaK[c][i], outward(r.o, r.y), sideConstants(side()).turn, Vec3(r.sx, r.sy, r.sz));
  placeFilteringSphere(r.filterOut, r.filterY);
  // Each height step lowers the sphere by 0.8: height 3 gives 2 * -0.8 - 0.8 = -2.4.
  placeExitSphere((altura - 1) * -0.8f - 0.8f);
}

}  // namespace fontanal
