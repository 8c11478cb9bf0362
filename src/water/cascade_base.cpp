/*
 * Gives the cascades their per-side constants, a cached ground probe, and helpers that clone falls
 * and place spheres and the end plane. measure() answers unchanged frames itself and hands the
 * rest to measureAgain(), which looks for two cheaper reasons to keep the old answer before it
 * probes. Both leave the probed point in landingPoint, which placeFilteringSphere() reads, so
 * measuring has to come first.
 */
#include "water/cascade_base.h"

#include <algorithm>

#include "engine/collider.h"
#include "engine/render/mesh_renderer.h"

namespace fontanal {

using namespace engine;

const CascadeBase::Side& CascadeBase::sideConstants(int side) {
  static const Side kSides[5] = {
      {},
      {{-20, 0, 0}, 90, {-2, 0, 0}, {-12, 0, 0}, {-1.207f, 0, 0}, 90, {-1, 0, 0}},
      {{0, 0, 20}, 180, {0, 0, 2}, {0, 0, 12}, {0, 0, 1.207f}, 180, {0, 0, 1}},
      {{20, 0, 0}, -90, {2, 0, 0}, {12, 0, 0}, {1.207f, 0, 0}, -90, {1, 0, 0}},
      {{0, 0, -20}, 0, {0, 0, -2}, {0, 0, -12}, {0, 0, -1.207f}, 0, {0, 0, -1}},
  };
  // An invalid side gets side 4, the same default side() uses when no flag is set.
  return kSides[side >= 1 && side <= 4 ? side : 4];
}

int CascadeBase::measureAgain(const float* depths, int count, int none) {
  if (count <= 0) return none;
  LastMeasure& m = last_;
  const Transform* t = transform();
  const int sd = side();
  // The depth table is compared by address, not by content, so callers need a table that stays in
  // place and unchanged, such as a static constexpr array.
  const bool sameAsked = m.valid && m.depths == depths && m.count == count && m.none == none &&
                         m.mask == mascaraSuelo && m.radius == sphereRadius && m.side == sd;
  const std::uint64_t clock = engine().collisionChangeClock();
  const Vec3 base = t->position() + sideConstants(sd).neighbour;
  const bool sameProbes = sameAsked && m.base == base;
  // Only the pose stamp differs here, for example after a turn in place. Storing the new stamp
  // lets measure() answer in line next frame.
  if (sameProbes && m.clock == clock) {
    m.pose = t->changeStamp();
    landingPoint = m.landing;
    return m.result;
  }
  // Something changed, but maybe nowhere near: every probe lies in this box.
  float lo = depths[0], hi = depths[0];
  for (int i = 1; i < count; ++i) {
    lo = std::min(lo, depths[i]);
    hi = std::max(hi, depths[i]);
  }
  const float r = std::max(sphereRadius, 0.0f) + 0.01f;
  // Depths are subtracted from y, so the deepest one sets the lower corner: with depths 0 to 39.6
  // and radius 2 the box runs from 41.61 below base to 2.01 above it.
  const std::uint64_t stamp = engine().collisionChangeStamp(base - Vec3(r, hi + r, r), base + Vec3(r, r - lo, r));
  if (sameProbes && m.stamp == stamp) {
    m.clock = clock;
    m.pose = t->changeStamp();
    landingPoint = m.landing;
    return m.result;
  }
  int result = none;
  for (int i = 0; i < count; ++i) {
    // Set on each try, so it ends at the depth that hit, or at the last depth when none does.
    landingPoint = base - Vec3(0, depths[i], 0);
    if (engine().checkSphere(landingPoint, sphereRadius, mascaraSuelo)) {
      result = i;
      break;
    }
  }
  m = {true,  clock, stamp,        base,         t->changeStamp(), sd,          depths,
       count, none,  mascaraSuelo, sphereRadius, result,           landingPoint};
  return result;
}

Vec3 CascadeBase::outward(float o, float y) const {
  const Vec3 a = sideConstants(side()).axis;
  return Vec3(a.x * o, y, a.z * o);
}

GameObject* CascadeBase::cloneChild(const Template& t, const Vec3& localPos, float turnY,
                                    std::optional<Vec3> localScale) {
  if (!t) return nullptr;
  GameObject* g = engine().instantiate(t, transform()->position(), Vec3(0, turnY, 0), transform());
  if (!g) return nullptr;
  g->transform()->setLocalPosition(localPos);
  if (localScale) g->transform()->setLocalScale(*localScale);
  return g;
}

void CascadeBase::showEndPlane() {
  GameObject* p = planoFin.get();
  if (!p) return;
  // A colour outside 1..4, or one without a material, keeps the plane's current material; the
  // plane is shown either way.
  if (color >= 1 && color <= 4 && materialColorK[color])
    if (auto* r = p->getComponent<MeshRenderer>()) r->setMaterial(materialColorK[color]);
  p->setActive(true);
}

void CascadeBase::placeFilteringSphere(float outwardDistance, float y) {
  bool closedTop = false;
  for (Collider* c : engine().overlapSphere(landingPoint, sphereRadius, mascaraSuelo))
    if (c->gameObject()->compareTag("Map1")) closedTop = true;
  if (GameObject* f = esferaFiltrante.get()) {
    // The sphere is moved only when it is about to be shown; otherwise it is just switched off
    // where it is.
    if (closedTop) f->transform()->setLocalPosition(outward(outwardDistance, y));
    f->setActive(closedTop);
  }
}

void CascadeBase::placeExitSphere(float y) {
  if (GameObject* s = esferaSalida.get()) {
    const Vec3 e = sideConstants(side()).exit;
    s->transform()->setLocalPosition(Vec3(e.x, y, e.z));
  }
}

}  // namespace fontanal
