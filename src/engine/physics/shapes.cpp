#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fontanal::engine::physics {

namespace {

glm::quat unitRotation(const glm::quat& q) {
  const float n = glm::dot(q, q);
  // A zero quaternion has no rotation to keep; read it as identity.
  return n > 0 ? q * (1.0f / std::sqrt(n)) : glm::quat(1, 0, 0, 0);
}

}  // namespace

glm::vec3 worldOffset(glm::vec3 localCenter, const glm::quat& rotation, glm::vec3 scale) {
  return unitRotation(rotation) * (scale * localCenter);
}

WorldSphere makeWorldSphere(glm::vec3 localCenter, float radius, glm::vec3 position, const glm::quat& rotation,
                            glm::vec3 scale) {
  const glm::vec3 a = glm::abs(scale);
  WorldSphere s;
  s.center = position + worldOffset(localCenter, rotation, scale);
  s.radius = radius * std::max(a.x, std::max(a.y, a.z));
  return s;
}

WorldBox makeWorldBox(glm::vec3 localCenter, glm::vec3 size, glm::vec3 position, const glm::quat& rotation,
                      glm::vec3 scale) {
  const glm::quat r = unitRotation(rotation);
  const glm::mat3 m = glm::mat3_cast(r);
  WorldBox b;
  b.center = position + r * (scale * localCenter);
  b.axis[0] = m[0];
  b.axis[1] = m[1];
  b.axis[2] = m[2];
  b.half = 0.5f * size * glm::abs(scale);
  return b;
}

Aabb boundsOf(const WorldSphere& s) {
  const glm::vec3 r(s.radius);
  return {s.center - r, s.center + r};
}

Aabb boundsOf(const WorldBox& b) {
  const glm::vec3 e = glm::abs(b.axis[0]) * b.half.x + glm::abs(b.axis[1]) * b.half.y + glm::abs(b.axis[2]) * b.half.z;
  return {b.center - e, b.center + e};
}

bool overlaps(const WorldSphere& a, const WorldSphere& b) {
  const glm::vec3 d = a.center - b.center;
  const float r = a.radius + b.radius + kContactTolerance;
  return glm::dot(d, d) <= r * r;
}

bool overlaps(const WorldSphere& s, const WorldBox& b) {
  // Closest point of the box to the sphere's centre, in the box's frame.
  const glm::vec3 d = s.center - b.center;
  float dist2 = 0;
  for (int i = 0; i < 3; ++i) {
    const float t = glm::dot(d, b.axis[i]);
    const float h = b.half[i];
    const float out = t > h ? t - h : (t < -h ? -h - t : 0.0f);
    dist2 += out * out;
  }
  const float r = s.radius + kContactTolerance;
  return dist2 <= r * r;
}

bool overlaps(const WorldBox& a, const WorldBox& b) {
  // R[i][j] = a's axis i in b's frame; t = centre offset in a's frame.
  // The small term added to |R| keeps near-parallel edge pairs from
  // producing a degenerate cross axis that falsely separates.
  constexpr float kParallelEps = 1e-6f;
  float R[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::abs(R[i][j]) + kParallelEps;
    }
  const glm::vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
  const glm::vec3& ea = a.half;
  const glm::vec3& eb = b.half;
  constexpr float tol = kContactTolerance;

  for (int i = 0; i < 3; ++i) {
    const float ra = ea[i];
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ra + rb + tol) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float rb = eb[j];
    const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::abs(tj) > ra + rb + tol) return false;
  }
  // Boxes whose axes are parallel (a board turned by quarter turns) cannot
  // be told apart by an edge axis beyond the face axes' answer: skip those
  // when the tilt left could move a contact by less than a quarter of the
  // tolerance.
  float tilt = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) tilt = std::max(tilt, std::min(absR[i][j], std::abs(1.0f - absR[i][j])));
  const float reach = std::max({ea.x, ea.y, ea.z}) + std::max({eb.x, eb.y, eb.z});
  if (tilt * reach * 4 < tol) return true;
  // Axis a_i x b_j. Its length is sin(angle) = sqrt(1 - R[i][j]^2); the
  // projections below are not normalised, so the tolerance is scaled by it
  // (compared squared, and only when the gap is positive at all).
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      const float gap = std::abs(tl) - (ra + rb);
      if (gap > 0 && gap * gap > tol * tol * (1.0f - R[i][j] * R[i][j])) return false;
    }
  }
  return true;
}

bool raycast(const WorldSphere& s, glm::vec3 origin, glm::vec3 unitDir, float maxDistance, ShapeRayHit& hit) {
  const glm::vec3 m = origin - s.center;
  const float c = glm::dot(m, m) - s.radius * s.radius;
  if (c <= 0) {
    hit.distance = 0;
    hit.normal = -unitDir;
    return true;
  }
  const float b = glm::dot(m, unitDir);
  if (b > 0) return false;  // outside and heading away
  const float disc = b * b - c;
  if (disc < 0) return false;
  const float t = std::max(0.0f, -b - std::sqrt(disc));
  if (t > maxDistance) return false;
  hit.distance = t;
  const glm::vec3 n = origin + unitDir * t - s.center;
  const float len = glm::length(n);
  hit.normal = len > 0 ? n / len : -unitDir;
  return true;
}

bool raycast(const WorldBox& b, glm::vec3 origin, glm::vec3 unitDir, float maxDistance, ShapeRayHit& hit) {
  const glm::vec3 rel = origin - b.center;
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    const float o = glm::dot(rel, b.axis[i]);
    const float d = glm::dot(unitDir, b.axis[i]);
    const float h = b.half[i];
    if (std::abs(d) < 1e-12f) {
      if (o < -h || o > h) return false;  // parallel to this slab and outside it
      continue;
    }
    const float inv = 1.0f / d;
    float tNear = (-h - o) * inv;
    float tFar = (h - o) * inv;
    // Entering through the -h face when the ray runs along +axis, and vice versa.
    float sign = -1.0f;
    if (tNear > tFar) {
      std::swap(tNear, tFar);
      sign = 1.0f;
    }
    if (tNear > tEnter) {
      tEnter = tNear;
      enterAxis = i;
      enterSign = sign;
    }
    tExit = std::min(tExit, tFar);
    if (tEnter > tExit) return false;
  }
  if (tExit < 0) return false;  // the box lies behind the ray
  if (tEnter < 0 || enterAxis < 0) {
    hit.distance = 0;
    hit.normal = -unitDir;
    return true;
  }
  if (tEnter > maxDistance) return false;
  hit.distance = tEnter;
  hit.normal = b.axis[enterAxis] * enterSign;
  return true;
}

}  // namespace fontanal::engine::physics
