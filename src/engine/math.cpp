#include "engine/math.h"

#include <algorithm>
#include <cmath>

namespace fontanal::engine {

Quat eulerToQuat(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

float wrapDegrees(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  // Values a hair under 360 are treated as 0 so read-back of whole angles is clean.
  if (w > 360.0f - 1e-4f) w = 0.0f;
  return w;
}

Vec3 quatToEuler(const Quat& qIn) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row]. With R = Ry Rx Rz:
  //   R12 = -sin x, R02 = sin y cos x, R22 = cos y cos x,
  //   R10 = cos x sin z, R11 = cos x cos z.
  const float r12 = m[2][1];
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) > 0.99999f) {
    // Gimbal lock: only one combined angle about the vertical survives.
    // At x = +-90 the upper-left block is a rotation by (z -+ y); with y = 0 it reads straight off.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = 0.0f;
    z = std::atan2(-m[1][0], m[0][0]);  // -R01, R00
  } else {
    y = std::atan2(m[2][0], m[2][2]);  // R02, R22
    z = std::atan2(m[0][1], m[1][1]);  // R10, R11
  }
  return Vec3(wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z)));
}

float moveTowards(float a, float b, float maxDelta) {
  if (std::abs(b - a) <= maxDelta) return b;
  return a + (b > a ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& a, const Vec3& b, float maxDelta) {
  const Vec3 d = b - a;
  const float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return b;
  return a + d / len * maxDelta;
}

float deltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace fontanal::engine
