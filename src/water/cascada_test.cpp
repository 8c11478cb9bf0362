/*
 * Keeps a cascade matched to the drop beneath it. Each frame update measures the height, and a
 * change of height or colour makes rebuild clear the old fall and either build a new one or test
 * the way out. The exit sphere and the hiding of the end plane follow through delayed calls, which
 * check the current state because it may have changed meanwhile.
 */
#include "water/cascada_test.h"

namespace fontanal {

using namespace engine;

// Both are scheduled by name through invoke, so renaming one means changing those strings too.
FONTANAL_OPERATIONS(CascadaTest, FONTANAL_OP(CascadaTest, doActivarEsferaSalida),
                    FONTANAL_OP(CascadaTest, doDesactivarPlanoFin))

const CascadaTest::Row& CascadaTest::row(int h) {
  static const Row kRows[6] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {7.92f, -0.159f, -0.25f, 0.48f, 0.2f, 0.405f, 1.714f, -0.8f, 1.0f, 1.8f, -0.41f},
      {16, -0.298f, -0.377f, 0.5f, 0.3f, 0.41f, 1.73f, -1.6f, 1.0f, 1.88f, -1.17f},
      {24, -0.595f, -0.595f, 0.5f, 0.51f, 0.4f, 1.699f, -2.4f, 1.0f, 1.9f, -1.93f},
      {32, -0.446f, -0.446f, 0.5f, 0.4f, 0.38f, 1.635f, -3.2f, 1.1f, 1.972f, -2.706f},
      {38, -0.54f, -0.54f, 0.5f, 0.47f, 0.4f, 1.7f, -4.0f, 1.2f, 2.063f, -3.473f},
  };
  // Heights outside 1 to 5, such as -1, use the zero row, which keeps the index inside the table.
  return kRows[h >= 1 && h <= 5 ? h : 0];
}

void CascadaTest::onEnable() {
  setActive(esferaFiltrante, false);
  altura_old = -2;  // the next frame rebuilds
}

void CascadaTest::start() {
  setActive(esferaFiltrante, false);
  altura_old = -2;
  color_old = 1;
}

void CascadaTest::update() {
  static constexpr float kDepths[6] = {0, 7.92f, 16, 24, 32, 38};
  altura = measure(kDepths, 6, -1);
  if (altura == altura_old && color == color_old) return;
  rebuild();
  altura_old = altura;
  color_old = color;
}

void CascadaTest::rebuild() {
  if (cascada) {
    // Set before testWayOut runs, which may clear it again. A fall that ends at height 0 shows the
    // end plane for 3 seconds; one that ends at -1 keeps it.
    desactivar = true;
    destroySlot(cascada);
    setActive(esferaFiltrante, false);
    setActive(esferaSalida, false);
    setActive(plano, true);
    setActive(planoCurvo, false);
    if (planoFin) {
      showEndPlane();
      invoke("doDesactivarPlanoFin", 3.0f);
    }
  }
  // Removed in both cases, since a fall and a junction piece never stand together.
  destroySlot(Agua2);
  if (altura >= 1 && altura <= 5)
    buildFall();
  else
    testWayOut();
}

void CascadaTest::buildFall() {
  setActive(planoFin, false);
  const Row& r = row(altura);
  const int c = color >= 1 && color <= 4 ? color : 1;
  // Heights 1 to 3 use the short template, 4 and 5 the long one; a colour outside 1 to 4 falls
  // back to 1.
  const Template& t = altura <= 3 ? plantillaCortaK[c] : plantillaLargaK[c];
  const float y = tipoChorro ? r.y2 : r.y;
  cascada = cloneChild(t, outward(r.o, y), sideConstants(side()).turn, Vec3(r.sx, r.sy, r.sz));
  setActive(plano, false);
  setActive(planoCurvo, true);
  // With a delay of 1 s, builds at 10.0 and 10.5 leave 11.5 here, so the first build's call at
  // 11.0 is ignored.
  newestExitDue_ = engine().time().time + r.delay;
  invoke("doActivarEsferaSalida", r.delay);
}

void CascadaTest::doActivarEsferaSalida() {
  // A call from a build that a newer one replaced, or that arrives while the
  // cascade is switched off, shows nothing: the newest build's call will.
  if (!isActiveAndEnabled() || engine().time().time + 1e-6 < newestExitDue_) return;
  // Losing the fall does not move newestExitDue_, so a pending call can still pass the time test;
  // this stops it.
  if (altura <= 0) return;
  const Row& r = row(altura);
  placeFilteringSphere(r.filterOut, r.filterY);
  placeExitSphere(r.exitY);
  if (GameObject* s = esferaSalida.get()) {
    s->setTag(colourTag());
    s->setActive(true);
  }
}

void CascadaTest::testWayOut() {
  if (altura == -1) {
    showEndPlane();
    desactivar = false;  // stays shown
  }
  // Anything on mascaraDefault one unit above the way out prevents the junction piece.
  const Side& s = sideConstants(side());
  if (engine().checkSphere(transform()->position() + s.wayOut + Vec3(0, 1, 0), sphereRadius1, mascaraDefault)) return;
  const int c = color >= 1 && color <= 4 ? color : 1;
  Agua2 = cloneChild(plantillaUnionK[c], Vec3(s.junction.x, -0.14f, s.junction.z), s.junctionTurn);
}

void CascadaTest::doDesactivarPlanoFin() {
  if (desactivar) setActive(planoFin, false);
}

}  // namespace fontanal
