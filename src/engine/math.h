#pragma once
// Math conventions of the engine: y up, board in the x-z plane, left-handed
// (a positive turn about y carries +z toward +x seen from above). Euler angles
// (x, y, z) in degrees compose as R = Ry * Rx * Rz, z applied first.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace fontanal::engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Rotation from Euler angles in degrees, R = Ry * Rx * Rz.
Quat eulerToQuat(const Vec3& degrees);

// Euler angles in degrees, each in [0, 360), such that eulerToQuat gives back
// the same rotation. x is taken in [-90, 90] before wrapping. When x is at
// +-90 (cos x ~ 0) only y + z (or y - z) is determined; the rule there is
// y = 0 and z takes the whole turn, so a z test on such an object is stable.
Vec3 quatToEuler(const Quat& q);

// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float deg);

// Moves a toward b by at most maxDelta.
float moveTowards(float a, float b, float maxDelta);
Vec3 moveTowards(const Vec3& a, const Vec3& b, float maxDelta);

// Shortest signed difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);

float clamp01(float v);

}  // namespace fontanal::engine
