/*
 * Finds water beside a piece and passes it on to the outlets. Each scan() tests the ground, then
 * the open sides still marked in `check`; a hit narrows `check` to that side until its water or
 * the ground goes. The hit shows the side water and schedules open() by name, which runs later and
 * so relies on the state the latest scan left. `vector1` is the shared probe point and must be set
 * before noteColour().
 */
#include "water/side_scan_base.h"

#include "engine/collider.h"
#include "engine/render/mesh_renderer.h"
#include "water/inlet_base.h"

namespace fontanal {

using namespace engine;

FONTANAL_OPERATIONS(SideScanBase, FONTANAL_OP(SideScanBase, doActivarEsfera1),
                    FONTANAL_OP(SideScanBase, doActivarEsfera2), FONTANAL_OP(SideScanBase, doActivarEsfera3),
                    FONTANAL_OP(SideScanBase, doActivarEsfera4))

namespace {
// Indexed by side number, so slot 0 stays unused; the names must match the operations registered
// above.
const char* const kOpen[5] = {"", "doActivarEsfera1", "doActivarEsfera2", "doActivarEsfera3", "doActivarEsfera4"};
}  // namespace

// Every side starts marked, because scan() skips a side whose `check` is false.
void SideScanBase::start() { check.fill(true); }

Vec3 SideScanBase::sidePoint(int k) const {
  // With `distancia` 8 and the piece at x 20, side 1 is probed at x 12 and side 3 at x 28.
  const Vec3 p = transform()->position();
  switch (k) {
    case 1:
      return p + Vec3(-distancia, 0, 0);
    case 2:
      return p + Vec3(0, 0, distancia);
    case 3:
      return p + Vec3(distancia, 0, 0);
    default:
      return p + Vec3(0, 0, -distancia);
  }
}

Vec3 SideScanBase::groundPoint() const { return transform()->position() - Vec3(0, 5, 0); }

int SideScanBase::colourAt(int k) const { return k >= 1 && k <= 4 ? InletBase::colourNumber(colorLado[k]) : 0; }

void SideScanBase::noteColour(int k) {
  // The first water object in the overlap's stable order gives the colour.
  const auto hits = engine().overlapSphere(vector1, sphereRadius, mascara);
  if (hits.empty()) return;
  const std::string& tag = hits.front()->gameObject()->tag();
  // A tag that names no colour leaves the side's last colour and material in place.
  if (!InletBase::colourNumber(tag)) return;
  colorLado[k] = tag;
  const int c = colourAt(k);
  if (GameObject* a = agua[k].get())
    if (materialAguaK[c])
      if (auto* r = a->getComponent<MeshRenderer>()) r->setMaterial(materialAguaK[c]);
}

void SideScanBase::allOff() {
  for (int k = 1; k <= 4; ++k) {
    setActive(agua[k], false);
    setActive(esfera[k], false);
  }
}

void SideScanBase::scan(bool groundRequired) {
  groundRequired_ = groundRequired;
  vector1 = groundPoint();
  checkSuelo = engine().checkSphere(vector1, sphereRadius, mascaraSuelo);
  if (checkSuelo || !groundRequired) {
    for (int k = 1; k <= 4; ++k) {
      if (!check[k] || !ladoK[k]) continue;
      vector1 = sidePoint(k);
      checkCollision[k] = engine().checkSphere(vector1, sphereRadius, mascara);
      probed(k, vector1);
      if (checkCollision[k]) {
        noteColour(k);
        setActive(agua[k], true);
        invoke(kOpen[k], espera);
        for (int j = 1; j <= 4; ++j)
          if (j != k) check[j] = false;
      } else if (k == 1 || k == 3) {
        for (int j = 1; j <= 4; ++j) setActive(esfera[j], false);
      }
    }
    // While water stays at a side only that side is tested again.
    for (int k = 1; k <= 4; ++k)
      if (checkCollision[k]) return;
    allOff();
    dried();
  } else {
    allOff();
    groundLost();
  }
  // Reached only when no side holds water or the ground is lost, so the next scan tries all open
  // sides again.
  check.fill(true);
}

void SideScanBase::open(int k) {
  // Only while the water is still there: a call made before it went (or
  // before the piece was lifted) must not bring the outlets back.
  if (!checkCollision[k] || (groundRequired_ && !checkSuelo)) return;
  for (int j = 1; j <= 4; ++j)
    if (j != k && ladoK[j])
      if (GameObject* s = esfera[j].get()) {
        // Tagged before being switched on, so the outlet already carries the colour when it
        // appears.
        if (!colorLado[k].empty()) s->setTag(colorLado[k]);
        s->setActive(true);
      }
  opened(k);
}

}  // namespace fontanal
