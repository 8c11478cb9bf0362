/*
 * Runs a pick, carry and drop cycle from the pointer, with the grabbed handle in getTarget and
 * isMouseDragging as the shared state. A press takes the handle through MoveBloque::pick, and each
 * carry frame turns the ray's hit into a target, moves the guide plane there and sets the piece
 * above it. A release reads the guide plane back as the landing place, so the plane's position
 * links carry to drop.
 */
#include "board/move_bloque_design.h"

#include <algorithm>
#include <limits>

#include "board/carry_probe.h"
#include "board/move_bloque.h"
#include "engine/camera.h"
#include "engine/collider.h"

namespace fontanal {

using namespace engine;

namespace {

constexpr int kMaxClimb = 3;
constexpr float kMinHit = -40.0f, kMaxHitZ = 120.0f;
constexpr float kMinTarget = -20.0f, kMaxTarget = 100.0f;
// Where the press puts the piece relative to the first hit point.
const Vec3 kPressOffset(-10, 16, -10);

void place(const Ref<GameObject>& g, const Vec3& p) {
  if (GameObject* o = g.get()) o->transform()->setPosition(p);
}

}  // namespace

MoveBloqueDesign::MoveBloqueDesign()
    : mascaraPick(layers::kDefaultRaycastMask & ~layers::bit(layers::fromName("Guia"))) {}

void MoveBloqueDesign::update() {
  if (isMouseDragging && (!pieza() || pieza()->destroyRequested())) {
    getTarget.reset();
    isMouseDragging = faseA = false;
  }
  const Input& in = engine().input();
  // The order matters: a press is carried in the same frame, while a press and release in one
  // frame drop the piece without any carry.
  if (in.pointerPressed()) grab();
  if (in.pointerReleased()) release();
  if (isMouseDragging) carry();
}

bool MoveBloqueDesign::carryRay(RaycastHit& out) const {
  Camera* cam = engine().mainCamera();
  if (!cam) return false;
  const Ray r = cam->screenPointToRay(engine().input().pointerPosition() + Vec2(varx, vary));
  GameObject* root = pieza();
  const CarryProbe probe{&engine(), root ? root->transform() : nullptr};
  auto hit = probe.ray(r.origin, r.direction, 1e9f);
  if (!hit) return false;
  out = *hit;
  return true;
}

void MoveBloqueDesign::grab() {
  getTarget.reset();
  Camera* cam = engine().mainCamera();
  if (!cam) return;
  const Ray r = cam->screenPointToRay(engine().input().pointerPosition());
  const MoveBloque::Pick p = MoveBloque::pick(engine(), r, mascaraPick, distancia, sphereRadius, mascara, esferita);
  if (!p.handle || p.blocked) return;
  GameObject* handle = p.handle;
  handle->setLayer(layers::kIgnoreRaycast);
  getTarget = handle;
  faseA = true;
  isMouseDragging = true;
  RaycastHit h;
  // An immediate jump to the pressed spot: a hit at (30, 0, 30) puts the root at (20, 16, 20).
  if (carryRay(h) && h.gameObject()->compareTag("Map")) {
    place(esferaGuia, h.point);
    pieza()->transform()->setPosition(h.point + kPressOffset);
  }
}

void MoveBloqueDesign::release() {
  isMouseDragging = false;
  faseA = false;
  GameObject* h = getTarget.get();
  if (!h) return;
  // pick() accepts only handles on this layer, so a handle left on kIgnoreRaycast could not be
  // lifted again.
  h->setLayer(layers::kBloque);
  if (GameObject* root = pieza(); root && planoGuia)
    root->transform()->setPosition(planoGuia->transform()->position() + Vec3(0, kDropAbove, 0));
}

void MoveBloqueDesign::carry() {
  GameObject* root = pieza();
  if (!root) return;
  Transform* rt = root->transform();
  RaycastHit hit;
  if (!carryRay(hit) || !hit.gameObject()->compareTag("Map")) {
    rt->setPosition(Vec3(hitx + orix, hity + oriy, hitz + oriz));
    return;
  }
  GameObject* surface = hit.gameObject();
  place(esferaGuia, hit.point);
  target1 = surface;
  // Climbs against `mascara`; no target is ever refused.
  const CarryProbe probe{&engine(), rt};
  const CarryProbe::Drop drop =
      probe.dropOn(hit, {kMinHit, kMinHit, kMaxHitZ, kMinTarget, kMinTarget, kMaxTarget, kMaxClimb, subeRayo, arribay,
                         sphereRadius, mascara, 0, std::numeric_limits<float>::max()});
  CarryProbe::record(*this, drop);
  const Vec3 target = drop.target;
  place(planoGuia, target);
  if (faseA) {
    rt->setPosition(target + Vec3(0, kLift, 0));
    // The gap between hit and target is kept so that later frames can add it to the recorded hit.
    // With variay 8 and a hit at height 0, oriy is 8 - 0 + 35 = 43.
    orix = variax - hit.point.x;
    oriy = variay - hit.point.y + kLift;
    oriz = variaz - hit.point.z;
    faseA = false;
    return;
  }
  rt->setPosition(Vec3(hitx + orix, hity + oriy, hitz + oriz));
}

}  // namespace fontanal
