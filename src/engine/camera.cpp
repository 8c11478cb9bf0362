/*
 * Converts between screen pixels and world space for a perspective camera, and builds the matrices
 * for drawing. Both point conversions use the engine's screen size, raised to at least 1 so that
 * no division by zero occurs, and the same half-angle tangent, which makes them inverses of each
 * other.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>
#include "engine/engine.h"

#include "engine/game_object.h"

namespace fontanal::engine {

float Camera::aspect() const {
  const Engine& e = engine();
  return e.screenHeight() > 0 ? static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight()) : 1.0f;
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
  const Engine& e = engine();
  const float w = static_cast<float>(std::max(1, e.screenWidth()));
  const float h = static_cast<float>(std::max(1, e.screenHeight()));
  // Maps pixels to -1..1: on an 800 pixel wide screen, x = 800 gives 1 and x = 400 gives 0.
  const float nx = 2.0f * screen.x / w - 1.0f;
  const float ny = 2.0f * screen.y / h - 1.0f;
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec3 local = glm::normalize(Vec3(nx * t * (w / h), ny * t, 1.0f));
  const Vec3 dir = glm::normalize(transform()->rotation() * local);
  // Start on the near plane, as a pick through the screen would.
  const float toNear = nearClipPlane / local.z;
  return Ray{transform()->position() + dir * toNear, dir};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  const Engine& e = engine();
  const float w = static_cast<float>(std::max(1, e.screenWidth()));
  const float h = static_cast<float>(std::max(1, e.screenHeight()));
  const Vec3 local = glm::inverse(transform()->rotation()) * (world - transform()->position());
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  // At or behind the eye the division below has no meaning, so a far off-screen point is returned
  // with the real depth.
  if (local.z <= 1e-6f) return Vec3(-1e9f, -1e9f, local.z);
  const float nx = local.x / (local.z * t * (w / h));
  const float ny = local.y / (local.z * t);
  return Vec3((nx + 1.0f) * 0.5f * w, (ny + 1.0f) * 0.5f * h, local.z);
}

Mat4 Camera::viewMatrix() const {
  const Mat4 camToWorld = glm::translate(Mat4(1), transform()->position()) * glm::mat4_cast(transform()->rotation());
  // The z flip comes after the inverse, turning the camera's +z forward into GL's -z.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

}  // namespace fontanal::engine
