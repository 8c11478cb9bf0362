#include "board/move_bloque.h"

#include <algorithm>
#include <cmath>

#include "audio/new_audio_manager.h"
#include "board/carry_probe.h"
#include "core/geometry.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/render/mesh_renderer.h"

namespace fontanal {

using namespace engine;

namespace {

// Each frame an obstacle touches a corner probe, the piece rises this much.
constexpr float kObstacleLift = 10.0f;
constexpr int kMaxClimb = 7;
constexpr float kMaxTargetXZ = 80.0f;
constexpr float kMaxHitZ = 100.0f;
constexpr float kHalfCell = 10.0f;
// The shake of a piece that stays put: short, small, side to side.
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeAmplitude = 0.8f;
constexpr float kShakeHz = 14.0f;

// The piece an object belongs to: its nearest ancestor (or itself) tagged "Pieza".
GameObject* pieceOf(GameObject* o) {
  for (Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
    if (t->gameObject()->compareTag("Pieza")) return t->gameObject();
  return nullptr;
}

void setDrawOffset(GameObject* root, const Vec3& off) {
  for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>(true)) r->drawOffset = off;
}

void place(const Ref<GameObject>& g, const Vec3& p) {
  if (GameObject* o = g.get()) o->transform()->setPosition(p);
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

}  // namespace

MoveBloque::MoveBloque()
    : mascaraSuelo(boardMask()), mascaraSuelo1(layers::bit(layers::kSuelo1)), mascaraBloque(boardMask()) {}

void MoveBloque::awake() {
  inicioFijacion = true;
  fijarPieza = false;
  shared::ControladorJuego::piezasMovibles = true;
  // The flag is process-wide and outlives scene loads: a carry cut short by
  // leaving a level must not freeze the view in the next one.
  MoviendoBloque = false;
}

void MoveBloque::onDestroy() {
  if (ownsFlag_) MoviendoBloque = false;
  pulsacionRechazada = false;
}

float MoveBloque::maxGlideFactor() const {
  // The remaining height shrinks by (1 - f) each frame. With f at most
  // 1 - f1/f0, no frame can jump from above f0 of the height to f1 or below,
  // so at least one frame has the water back on before the snap, whatever
  // the frame time.
  if (factorDiferencia > 0 && factorDiferencia1 > 0 && factorDiferencia1 < factorDiferencia)
    return 1.0f - factorDiferencia1 / factorDiferencia;
  return 1.0f;
}

GameObject* MoveBloque::pieceInFlight(Vec3& landing) const {
  if (!fijarPieza && !isMouseDragging) return nullptr;
  GameObject* root = pieza();
  if (!root || root->destroyRequested()) return nullptr;
  if (fijarPieza) {
    landing = puntoFinal;
  } else {
    const GameObject* plane = planoGuia.get();
    landing = plane ? plane->transform()->position() + Vec3(0, kDropAbove, 0) : root->transform()->position();
  }
  return root;
}

Camera* MoveBloque::camera() const { return engine().mainCamera(); }

void MoveBloque::showTarget(const Ref<GameObject>& valid, const Ref<GameObject>& refusedPlane, const Vec3& at,
                            bool refused) {
  if (refused) {
    if (GameObject* p = refusedPlane.get()) {
      p->transform()->setPosition(at);
      p->setActive(true);
    }
  } else {
    place(valid, at);
    setActive(refusedPlane, false);
  }
}

bool MoveBloque::letGo(const Ref<GameObject>& handle, const Ref<GameObject>& guide, const Ref<GameObject>& refusedPlane,
                       Vec3& dropPoint) {
  setActive(refusedPlane, false);
  GameObject* h = handle.get();
  if (!h) return false;
  h->setLayer(layers::kBloque);
  GameObject* root = rootOf(handle);
  const Vec3 plane = guide ? guide->transform()->position()
                           : (root ? root->transform()->position() - Vec3(0, kDropAbove, 0) : Vec3(0));
  dropPoint = plane + Vec3(0, kDropAbove, 0);
  return true;
}

MoveBloque::Pick MoveBloque::pick(Engine& e, const Ray& r, std::uint32_t rayMask, float distancia, float radius,
                                  std::uint32_t mascara, const Ref<GameObject>& probeMarker) {
  Pick p;
  auto hit = e.raycast(r.origin, r.direction, 1e9f, rayMask);
  if (!hit) return p;
  p.hit = hit->gameObject();
  if (p.hit->layer() != layers::kBloque || !p.hit->transform()->parent()) return p;
  p.handle = p.hit;
  const Vec3 probe = p.handle->transform()->position() + Vec3(0, distancia, 0);
  place(probeMarker, probe);
  p.blocked = e.checkSphere(probe, radius, mascara);
  return p;
}

void MoveBloque::setWaterDetection(GameObject* root, bool on) {
  if (!root) return;
  for (Transform* child : root->transform()->children())
    if (Transform* g = child->find("esferas")) g->gameObject()->setActive(on);
}

bool MoveBloque::handleLost() const {
  if (!isMouseDragging && !fijarPieza) return false;
  if (!getTarget) return true;
  GameObject* h = getTarget.get();
  if (h->destroyRequested() || !h->activeInHierarchy() || !h->transform()->parent()) return true;
  if (h->transform()->parent()->gameObject()->destroyRequested()) return true;
  // Taken off layer 2 by someone else while carried: the piece was fixed.
  return isMouseDragging && h->layer() != layers::kIgnoreRaycast;
}

void MoveBloque::cancel() {
  GameObject* h = getTarget.get();
  if (h && !h->destroyRequested()) {
    if (h->layer() == layers::kIgnoreRaycast) h->setLayer(layers::kBloque);
    if (GameObject* root = pieza(); root && !root->destroyRequested()) {
      if (GameObject* p = planoGuia.get())
        root->transform()->setPosition(p->transform()->position() + Vec3(0, kDropAbove, 0));
      setWaterDetection(root, true);
    }
  }
  getTarget.reset();
  isMouseDragging = faseA = fijarPieza = false;
  inicioFijacion = true;
  if (ownsFlag_) MoviendoBloque = false;
  ownsFlag_ = false;
  if (GameObject* p = planoGuia.get()) p->setActive(false);
  if (GameObject* p = planoGuia1.get()) p->setActive(false);
}

void MoveBloque::update() {
  shakeStep();
  // Cleared the frame after the release, so the release itself is not taken
  // for the end of a swipe either.
  if (pulsacionRechazada && !engine().input().rawHeld() && !engine().input().rawReleased()) pulsacionRechazada = false;
  if (handleLost()) cancel();
  if (!shared::ControladorJuego::piezasMovibles) return;
  if (fijarPieza) {
    settle();
  } else {
    const Input& in = engine().input();
    bool pressed = in.pointerPressed();
    bool released = in.pointerReleased();
    // A release that came while pieces were locked was missed: land the piece
    // now rather than let it follow a pointer that is no longer down.
    if (isMouseDragging && (pressed || (!released && !in.pointerHeld()))) {
      release();
      pressed = released = false;
    }
    if (pressed) grab();
    if (released) release();
    if (fijarPieza) settle();
  }
  if (isMouseDragging) carry();
}

void MoveBloque::grab() {
  arriba = 0;
  getTarget.reset();
  Camera* cam = camera();
  if (!cam) return;
  const Ray r = cam->screenPointToRay(engine().input().pointerPosition());
  const Pick p = pick(engine(), r, layers::kDefaultRaycastMask, distancia, sphereRadius, mascara, esferita);
  if (!p.hit) return;
  if (p.hit->layer() != layers::kBloque) {
    refuse(pieceOf(p.hit));  // a fixed piece, or nothing of a piece at all
    return;
  }
  GameObject* handle = p.handle;
  if (!handle) return;
  Transform* rootT = handle->transform()->parent();
  if (p.blocked) {
    refuse(rootT->gameObject());
    return;
  }

  handle->setLayer(layers::kIgnoreRaycast);
  getTarget = handle;
  beginMove(rootT->position());
  faseA = true;
  isMouseDragging = true;
  soundPlayed_ = false;
  sentBack_ = false;
  liftedFrom_ = rootT->position();
  setWaterDetection(rootT->gameObject(), false);
}

void MoveBloque::beginMove(const Vec3& dropPoint) {
  if (GameObject* p = planoGuia.get()) {
    p->transform()->setPosition(dropPoint - Vec3(0, kDropAbove, 0));
    p->setActive(true);
  }
  MoviendoBloque = true;
  ownsFlag_ = true;
}

void MoveBloque::refuse(GameObject* root) {
  if (!root) return;
  pulsacionRechazada = true;
  ++refusals;
  lastRefused = root;
  if (GameObject* old = shaking_.get(); old && old != root && !old->destroyRequested()) setDrawOffset(old, Vec3(0));
  shaking_ = root;
  shakeLeft_ = kShakeSeconds;
  if (NewAudioManager* nam = NewAudioManager::nam()) nam->PlayRefuse();
}

void MoveBloque::shakeStep() {
  GameObject* root = shaking_.get();
  if (!root || root->destroyRequested()) {
    shaking_.reset();
    return;
  }
  shakeLeft_ -= engine().time().deltaTime;
  if (shakeLeft_ <= 0) {
    setDrawOffset(root, Vec3(0));
    shaking_.reset();
    return;
  }
  // Sideways as the camera sees it, fading out.
  Vec3 side(1, 0, 0);
  if (Camera* cam = camera()) side = cam->transform()->right();
  const float t = kShakeSeconds - shakeLeft_;
  const float a = kShakeAmplitude * (shakeLeft_ / kShakeSeconds) * std::sin(6.2831853f * kShakeHz * t);
  setDrawOffset(root, side * a);
}

bool MoveBloque::sendBack(GameObject* root, const Vec3& point) {
  if (!root || isMouseDragging || fijarPieza || MoviendoBloque || !shared::ControladorJuego::piezasMovibles)
    return false;
  GameObject* handle = nullptr;
  for (Transform* c : root->transform()->children())
    if (c->gameObject()->layer() == layers::kBloque) {
      handle = c->gameObject();
      break;
    }
  if (!handle) return false;
  getTarget = handle;
  liftedFrom_ = root->transform()->position();
  sentBack_ = true;
  soundPlayed_ = false;
  setWaterDetection(root, false);
  // Lifted above its place, as a carry would, so the glide down gives the
  // water the frames it needs to notice the piece has gone and come back.
  root->transform()->setPosition(liftedFrom_ + Vec3(0, kLift, 0));
  beginMove(point);
  puntoFinal = point;
  inicioFijacion = true;
  fijarPieza = true;
  return true;
}

void MoveBloque::release() {
  isMouseDragging = false;
  faseA = false;
  if (letGo(getTarget, planoGuia, planoGuia1, puntoFinal)) fijarPieza = true;
}

Vec3 MoveBloque::fingerAt(float height) const {
  if (Camera* cam = camera()) {
    const Ray r = cam->screenPointToRay(engine().input().pointerPosition());
    if (r.direction.y < -1e-4f) {
      const float t = (height - r.origin.y) / r.direction.y;
      if (t > 0) return r.origin + r.direction * t;
    }
  }
  return Vec3(hitx, height, hitz);
}

Vec3 MoveBloque::underPointer(float height) const {
  // Drawn where the ray through the finger crosses the carry height (kept at
  // the spot of the piece the finger pressed on), the lifted piece sits under
  // the finger instead of floating a carry height above the board point the
  // finger is on.
  return fingerAt(height) + grabOffset_;
}

void MoveBloque::carry() {
  GameObject* root = pieza();
  Camera* cam = camera();
  if (!root || !cam) return;
  Transform* rt = root->transform();
  const float dt = engine().time().deltaTime;
  const Vec2 pointer = engine().input().pointerPosition() + Vec2(varx, vary);
  const Ray r = cam->screenPointToRay(pointer);
  const CarryProbe probe{&engine(), rt};
  auto hit = probe.ray(r.origin, r.direction, 1e9f);
  if (!hit) {
    // Off the board: back to the last spot worked out in this carry. Before
    // the first hit there is none, and the piece stays where it is.
    if (!faseA) rt->setPosition(lastSpot_);
    return;
  }
  GameObject* surface = hit->gameObject();
  // Over something that takes no drop the piece holds still where it is (the
  // designer's drag jumps back to its last carry spot instead).
  if (!surface->compareTag("Map")) return;

  place(esferaGuia, hit->point);
  target1 = surface;
  const CarryProbe::Drop drop =
      probe.dropOn(*hit, {minX, minZ, kMaxHitZ, minX2, minZ2, kMaxTargetXZ, kMaxClimb, subeRayo, arribay, sphereRadius,
                          mascaraSuelo, mascaraSuelo1, geometry::kHeightLimit});
  CarryProbe::record(*this, drop);
  checkSuelo1 = drop.forbiddenFloor;
  planoG = !drop.refused;
  showTarget(planoGuia, planoGuia1, drop.target, drop.refused);

  if (faseA) {
    const Vec3 at = rt->position();
    grabOffset_ = at - fingerAt(at.y);
    grabOffset_.y = 0;
    // The press was on the piece; a finger that has moved on since then
    // still carries it within half a cell.
    if (const float l = glm::length(grabOffset_); l > kHalfCell) grabOffset_ *= kHalfCell / l;
    orix = variax - hit->point.x;
    oriy = variay - hit->point.y + kLift;
    oriz = variaz - hit->point.z;
    faseA = false;
    lastSpot_ = underPointer(hity + oriy);
    rt->setPosition(lerp(rt->position(), lastSpot_, smoothSpeed1 * dt));
    return;
  }

  lastSpot_ = underPointer(hity + oriy);
  static constexpr float kCorners[4][2] = {{-10, 10}, {10, 10}, {-10, -10}, {10, -10}};
  checkPieza = false;
  for (const auto& c : kCorners) {
    const Vec3 p = underPointer(hity + oriy + arriba) + Vec3(c[0], 0, c[1]);
    place(esferita, p);
    if (probe.occupied(p, sphereRadius, mascaraBloque)) {
      checkPieza = true;
      break;
    }
  }
  if (checkPieza) arriba += kObstacleLift;
  rt->setPosition(lerp(rt->position(), underPointer(hity + oriy + arriba), smoothSpeed1 * dt));
}

void MoveBloque::settle() {
  GameObject* root = pieza();
  if (!root) return;
  Transform* rt = root->transform();
  if (inicioFijacion) {
    diferenciaInicial = rt->position().y - puntoFinal.y;
    inicioFijacion = false;
  }
  const float f = std::min(clamp01(smoothSpeed * engine().time().deltaTime), maxGlideFactor());
  rt->setPosition(lerp(rt->position(), puntoFinal, f));
  const float d = rt->position().y - puntoFinal.y;
  if (d <= diferenciaInicial * factorDiferencia) {
    setWaterDetection(root, true);
    // One drop sound per landing; the effects player is absent in scenes
    // without one.
    if (!soundPlayed_)
      if (NewAudioManager* nam = NewAudioManager::nam()) nam->PlaySound();
    soundPlayed_ = true;
  }
  if (d <= diferenciaInicial * factorDiferencia1) {
    rt->setPosition(puntoFinal);
    fijarPieza = false;
    MoviendoBloque = false;
    ownsFlag_ = false;
    if (GameObject* p = planoGuia.get()) p->setActive(false);
    inicioFijacion = true;
    ++landings;
    lastLanding = Landing{root, liftedFrom_, puntoFinal, sentBack_};
    sentBack_ = false;
  }
}

}  // namespace fontanal
