/*
 * Turns the camera pivot from a single touch and then eases it to a quarter turn. update hands the
 * touch to touchStep, which casts a ray at the press to see whether it began in the rotation area,
 * turns the pivot directly while the finger moves, and on release may add or take 90 degrees in
 * rotationFinal.y. SW (the finger has moved) and hayClick (a press is held) together decide when
 * update eases toward that target.
 */
#include "board/swipe_handler2.h"

#include <algorithm>
#include <cmath>

#include "board/move_bloque.h"
#include "engine/camera.h"

namespace fontanal {

using namespace engine;

FONTANAL_OPERATIONS(SwipeHandler2, FONTANAL_OP(SwipeHandler2, GirarDerecha), FONTANAL_OP(SwipeHandler2, GirarIzquierda))

float SwipeHandler2::lerpAngle(float from, float to, float t) { return from + deltaAngle(from, to) * clamp01(t); }

void SwipeHandler2::start() { layer_mask = layers::bit(layers::kEntrada); }

void SwipeHandler2::setPivotY(float y) {
  if (GameObject* p = EsferaCamera.get()) p->transform()->setLocalEulerAngles(Vec3(0, y, 0));
}

void SwipeHandler2::GirarDerecha() {
  rotationFinal.y += 90;
  marcarGirado();
}

void SwipeHandler2::GirarIzquierda() {
  rotationFinal.y -= 90;
  marcarGirado();
}

// The direction is tied to the frame number, so it lapses by itself in the next frame and needs no
// reset.
int SwipeHandler2::swipeTerminado() const { return endedFrame_ == engine().time().frameCount ? endedDir_ : 0; }

void SwipeHandler2::update() {
  if (MoveBloque::MoviendoBloque || MoveBloque::pulsacionRechazada) return;
  Engine& e = engine();
  const Input& in = e.input();
  const float dt = e.time().deltaTime;
  if (in.touchCount() == 1) touchStep(in.touch(0));
  // Easing after a swipe has been let go; it goes on whatever the fingers do.
  if (SW && !hayClick)
    if (GameObject* p = EsferaCamera.get())
      setPivotY(lerpAngle(p->transform()->localEulerAngles().y, rotationFinal.y, smoothSpeed * dt));
}

void SwipeHandler2::touchStep(const Touch& t) {
  Engine& e = engine();
  const Vec3 pos(t.position.x, 0, t.position.y);
  const float dt = e.time().deltaTime;
  if (t.phase == TouchPhase::Began) {
    areaCorrecta = false;
    if (Camera* cam = e.mainCamera()) {
      const Ray r = cam->screenPointToRay(t.position);
      areaCorrecta = e.raycast(r.origin, r.direction, 1000.0f, layer_mask).has_value();
    }
    if (areaCorrecta) {
      startTime = static_cast<float>(e.time().time);
      length = 0;
      SW = false;
      startpos = oldpos = pos;
      hayClick = true;
    } else {
      return;
    }
  }
  if (areaCorrecta) {
    if (t.phase == TouchPhase::Moved) {
      SW = true;
      if (handleSwipes && pos.x != oldpos.x) {
        const Vec3 d = pos - oldpos;
        // The length takes in vertical movement too, but the sign comes from x alone. With
        // multiplicador 110, a move of 10 pixels to the right at dt 0.02 turns 110 * 0.08 * 10 *
        // 0.02 = 1.76 degrees.
        const float turn = multiplicador * 0.08f * glm::length(d) * dt * (d.x > 0 ? 1.0f : -1.0f);
        if (GameObject* p = EsferaCamera.get()) setPivotY(p->transform()->localEulerAngles().y + turn);
        // Turning the view by hand counts as having learnt to turn it.
        marcarGirado();
      }
      oldpos = pos;
    } else if (t.phase == TouchPhase::Canceled || t.phase == TouchPhase::Stationary) {
      // A finger that rests before it lifts clears SW, so its release counts as no swipe.
      SW = false;
    } else if (t.phase == TouchPhase::Ended) {
      endpos = pos;
      if (SW) {
        endedFrame_ = e.time().frameCount;
        endedDir_ = endpos.x > startpos.x ? 1 : endpos.x < startpos.x ? -1 : 0;
      }
      if (SW && handleFlicks) {
        hayClick = false;
        const Vec3 d = endpos - startpos;
        length = 0.35f * glm::length(d) * dt * (d.x < 0 ? -1.0f : 1.0f);
        const float elapsed = static_cast<float>(e.time().time) - startTime;
        // Swiping 300 pixels right at dt 0.016 gives length 1.68; done in 0.2 s the force is 8.4,
        // above the 7 needed. A zero elapsed time takes the full force instead of dividing by it.
        force = elapsed > 0 ? length / elapsed : (length < 0 ? -maxForce : maxForce);
        force = std::clamp(force, -maxForce, maxForce);
        if (std::fabs(force) > requiredForceForFlick && flickType == FlickType::MoveOne &&
            flickAllowed(startpos, endpos)) {
          rotationFinal.y += length < 0 ? -90.0f : 90.0f;
          marcarGirado();
        }
      }
    }
  }
}

}  // namespace fontanal
