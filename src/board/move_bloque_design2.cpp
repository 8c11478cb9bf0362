#include "board/move_bloque_design2.h"

#include <algorithm>
#include <limits>

#include "board/carry_probe.h"
#include "board/move_bloque.h"
#include "core/geometry.h"
#include "engine/camera.h"
#include "engine/collider.h"

namespace fontanal {

using namespace engine;

namespace {

constexpr int kMaxClimb = 3;
constexpr float kMaxTargetXZ = 100.0f;
constexpr float kMaxHitZ = 120.0f;
constexpr int kWaterOnAfter = 15;  // glide frames before water detection returns
constexpr int kSnapAfter = 30;     // glide frames before the snap

void place(const Ref<GameObject>& g, const Vec3& p) {
  if (GameObject* o = g.get()) o->transform()->setPosition(p);
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

}  // namespace

void MoveBloqueDesign2::resetStatics() { setBoardBounds(5); }

void MoveBloqueDesign2::setBoardBounds(int cells) {
  // The hit point may run one cell past the board's first cell; targets stop at it.
  const float first = geometry::firstCell(cells == 7 || cells == 6 ? cells : 5);
  minX = minZ = first - 20.0f;
  minX2 = minZ2 = first;
}

MoveBloqueDesign2::MoveBloqueDesign2()
    : mascaraSuelo(boardMask()),
      mascaraSuelo1(layers::bit(layers::kSuelo1)),
      mascaraPick(layers::kDefaultRaycastMask & ~layers::bit(layers::fromName("Guia"))) {}

void MoveBloqueDesign2::update() {
  // A piece deleted while carried or gliding ends the move, so the next press
  // is not ignored for ever.
  if ((isMouseDragging || fijarPieza) && (!pieza() || pieza()->destroyRequested())) {
    getTarget.reset();
    isMouseDragging = faseA = fijarPieza = false;
    if (GameObject* p = planoGuia1.get()) p->setActive(false);
  }
  if (!fijarPieza) {
    const Input& in = engine().input();
    if (in.pointerPressed()) grab();
    if (in.pointerReleased()) release();
  }
  if (fijarPieza) glide();
  if (isMouseDragging) carry();
}

void MoveBloqueDesign2::grab() {
  contadorFijar = 0;
  getTarget.reset();
  Camera* cam = engine().mainCamera();
  if (!cam) return;
  const Ray r = cam->screenPointToRay(engine().input().pointerPosition());
  const MoveBloque::Pick p = MoveBloque::pick(engine(), r, mascaraPick, distancia, sphereRadius, mascara, esferita);
  if (!p.handle || p.blocked) return;  // blocked: something stands on it
  GameObject* handle = p.handle;
  Transform* rootT = handle->transform()->parent();

  handle->setLayer(layers::kIgnoreRaycast);
  getTarget = handle;
  place(planoGuia, rootT->position() - Vec3(0, kDropAbove, 0));
  faseA = true;
  isMouseDragging = true;
  MoveBloque::setWaterDetection(rootT->gameObject(), false);
}

void MoveBloqueDesign2::release() {
  isMouseDragging = false;
  faseA = false;
  if (MoveBloque::letGo(getTarget, planoGuia, planoGuia1, puntoFinal)) fijarPieza = true;
}

void MoveBloqueDesign2::carry() {
  GameObject* root = pieza();
  Camera* cam = engine().mainCamera();
  if (!root || !cam) return;
  Transform* rt = root->transform();
  const float dt = engine().time().deltaTime;
  const Ray r = cam->screenPointToRay(engine().input().pointerPosition() + Vec2(varx, vary));
  const CarryProbe probe{&engine(), rt};
  auto hit = probe.ray(r.origin, r.direction, 1e9f);
  // Off the board, or over something that takes no drop: back to the last
  // carry spot at once (the play drag holds still over the latter).
  if (!hit || !hit->gameObject()->compareTag("Map")) {
    rt->setPosition(Vec3(hitx + orix, hity + oriy, hitz + oriz));
    return;
  }
  GameObject* surface = hit->gameObject();
  place(esferaGuia, hit->point);
  target1 = surface;
  // No height limit in the designer.
  const CarryProbe::Drop drop =
      probe.dropOn(*hit, {minX, minZ, kMaxHitZ, minX2, minZ2, kMaxTargetXZ, kMaxClimb, subeRayo, arribay, sphereRadius,
                          mascaraSuelo, mascaraSuelo1, std::numeric_limits<float>::max()});
  CarryProbe::record(*this, drop);
  checkSuelo1 = drop.forbiddenFloor;
  const Vec3 target = drop.target;
  const bool hitForbidden = surface->layer() == layers::kSuelo1;
  planoG = !drop.refused;
  MoveBloque::showTarget(planoGuia, planoGuia1, target, drop.refused);

  if (faseA) {
    const Vec3 under = planoGuia ? planoGuia->transform()->position() : target;
    rt->setPosition(lerp(rt->position(), under + Vec3(0, kLift, 0), smoothSpeed1 * dt));
    // The offset comes from the plane that stands where the piece would go.
    const Ref<GameObject>& from = hitForbidden && planoGuia1 ? planoGuia1 : planoGuia;
    const Vec3 plane = from ? from->transform()->position() : target;
    orix = plane.x - hit->point.x;
    oriy = plane.y - hit->point.y + kLift;
    oriz = plane.z - hit->point.z;
    faseA = false;
    return;
  }
  rt->setPosition(lerp(rt->position(), Vec3(hitx + orix, hity + oriy, hitz + oriz), smoothSpeed1 * dt));
}

void MoveBloqueDesign2::glide() {
  GameObject* root = pieza();
  if (!root) {
    fijarPieza = false;
    return;
  }
  Transform* rt = root->transform();
  rt->setPosition(lerp(rt->position(), puntoFinal, smoothSpeed * engine().time().deltaTime));
  ++contadorFijar;
  if (contadorFijar > kWaterOnAfter) MoveBloque::setWaterDetection(root, true);
  if (contadorFijar > kSnapAfter) {
    rt->setPosition(puntoFinal);
    fijarPieza = false;
  }
}

}  // namespace fontanal
