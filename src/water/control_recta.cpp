/*
 * Scans the sides every frame and, when side 1 opens, measures the drop and keeps a waterfall that
 * fits its height and water colour. opened() leads to doControlAltura3(), which removes an
 * outdated fall and has doControlFuente3() build the next. The groundLost() and dried() hooks
 * remove the falls and reset the remembered height.
 */
#include "water/control_recta.h"

namespace fontanal {

using namespace engine;

void ControlRecta::update() {
  ++contador;
  scan(true);
}

void ControlRecta::opened(int k) {
  if (k != 1) return;
  if (ladoK[3]) lado = 3;
  doControlAltura3();
}

bool ControlRecta::CheckCollision(float distanY) {
  distan_y = distanY;
  // The offset is added along world x, so turning the piece does not turn the probe.
  vector2 = transform()->position() + Vec3(distancia2, -distanY, 0);
  return engine().checkSphere(vector2, sphereRadius, mascaraSuelo);
}

void ControlRecta::doControlAltura3() {
  static constexpr float kDepths[5] = {0, 7.92f, 16, 24, 30};
  // Stays 0 when no depth hits, the same value as ground at the top depth; no fall is built in
  // either case.
  altura3 = 0;
  for (int i = 0; i < 5; ++i)
    if (CheckCollision(kDepths[i])) {
      altura3 = static_cast<float>(i);
      break;
    }
  // Rebuilt also when the water's colour changed under the same drop.
  if (altura3 == altura3_old && colourAt(1) == colorFuente3_) return;
  if (fuente[3]) {
    if (GameObject* g = fuente[3].get()) engine().destroy(g);
    fuente[3].reset();
    fuente_hay[3] = false;
  }
  if (altura3 != 0) {
    // doControlFuente3() refuses to build without this flag and clears it afterwards, so it is set
    // before each build.
    instanciar3 = true;
    doControlFuente3();
  }
  altura3_old = altura3;
}

void ControlRecta::doControlFuente3() {
  if (!instanciar3 || lado < 1 || lado > 4) return;
  struct Row {
    Vec3 pos;
    float turn;
  };
  static const Row kRows[5] = {
      {}, {{-3.07f, -1.5f, 0}, 90}, {{0, -1.5f, 3.17f}, 180}, {{}, 270}, {{0, -1.5f, -3.07f}, 0}};
  Vec3 pos = kRows[lado].pos;
  // A drop of 4 gives y = -0.57 - 3 = -3.57 and, further down, a y scale of 0.15 * 3 + 0.07 =
  // 0.52.
  if (lado == 3) pos = Vec3(3.13f, -0.57f - (altura3 - 1), 0);
  const int c = colourAt(1);
  const Template& t = c && !plantillaK[c].name.empty() ? plantillaK[c] : plantilla;
  colorFuente3_ = c;
  GameObject* g = engine().instantiate(t, transform()->position(), Vec3(0, kRows[lado].turn, 0), transform());
  if (g) {
    g->transform()->setLocalPosition(pos);
    if (lado == 3) g->transform()->setLocalScale(Vec3(0.3f, 0.15f * (altura3 - 1) + 0.07f, 0.2f));
    fuente[lado] = g;
    fuente_hay[lado] = true;
  }
  instanciar3 = false;
}

void ControlRecta::removeWaterfalls() {
  for (int k = 1; k <= 4; ++k) {
    if (!fuente_hay[k]) continue;
    if (GameObject* g = fuente[k].get()) engine().destroy(g);
    fuente[k].reset();
    fuente_hay[k] = false;
  }
  instanciar3 = true;
  // Measured afresh next time, so the same drop builds its waterfall again.
  altura3_old = 0;
}

}  // namespace fontanal
