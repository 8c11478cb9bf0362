/*
 * Eases its object toward a point near a target and turns it to face that target. Input turns the
 * offset in update and fixedUpdate reads it, so a quarter turn shows as a glide.
 */
#include "board/camera_motor.h"

#include "board/swipe_handler2.h"
#include "engine/engine.h"

namespace fontanal {

using namespace engine;

void CameraMotor::start() {
  offset = Vec3(xOffset, yOffset, -10.0f * distance);
  dist = 300;
}

void CameraMotor::fixedUpdate() {
  GameObject* target = lookAt.get();
  if (!target) return;
  const float dt = engine().time().fixedDeltaTime;
  const Vec3 at = target->transform()->position();
  const Vec3 goal = at + offset;
  dist *= dt;
  if (GameObject* o = objeto.get()) o->transform()->setPosition(goal);
  Transform* t = transform();
  const Vec3 to(goal.x, goal.y, dist);
  // The clamp stops a long step from overshooting: speed 7.5 at 0.02 s covers 15% of the remaining
  // way.
  t->setPosition(t->position() + (to - t->position()) * clamp01(smoothSpeed * dt));
  const Vec3 dir = at - t->position();
  // With no distance to the target there is no direction, so the last rotation stays.
  if (glm::length(dir) > 1e-5f) {
    // Yaw and pitch that turn +z toward the target (R = Ry * Rx).
    const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    const float pitch = glm::degrees(std::atan2(-dir.y, glm::length(Vec2(dir.x, dir.z))));
    t->setEulerAngles(Vec3(pitch, yaw, 0));
  }
}

void CameraMotor::update() {
  const Input& in = engine().input();
  // One turn a frame at most; a swipe wins over the arrow keys.
  const int s = swipe ? swipe->swipeTerminado() : 0;
  if (s > 0)
    offset = eulerToQuat(Vec3(0, 90, 0)) * offset;
  else if (s < 0)
    offset = eulerToQuat(Vec3(0, -90, 0)) * offset;
  else if (in.keyDown(Key::Up))
    offset = eulerToQuat(Vec3(0, 0, -90)) * offset;
  else if (in.keyDown(Key::Down))
    offset = eulerToQuat(Vec3(0, 0, 90)) * offset;
}

}  // namespace fontanal
