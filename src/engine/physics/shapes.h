#pragma once
// Exact world-space geometry of the collision world: spheres, oriented boxes,
// their bounding boxes and the overlap and ray tests between them. Plain data,
// no state; the world caches one WorldSphere or WorldBox per collider.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fontanal::engine::physics {

// Touching counts as overlap: shapes whose gap is at most this are reported.
// It only absorbs float rounding; a real gap of 0.001 is never an overlap.
constexpr float kContactTolerance = 1e-4f;

struct Aabb {
  glm::vec3 lo{0};
  glm::vec3 hi{0};
};

// Written with & so that it compiles without branches: in a cell scan the
// outcome is unpredictable and a mispredicted branch costs more than the test.
inline bool aabbOverlap(const Aabb& a, const Aabb& b) {
  return (a.lo.x <= b.hi.x) & (b.lo.x <= a.hi.x) & (a.lo.y <= b.hi.y) & (b.lo.y <= a.hi.y) & (a.lo.z <= b.hi.z) &
         (b.lo.z <= a.hi.z);
}

struct WorldSphere {
  glm::vec3 center{0};
  float radius = 0;
};

// An oriented box: centre, three orthonormal axes (the box's local x, y, z in
// world space) and half extents along them.
struct WorldBox {
  glm::vec3 center{0};
  glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glm::vec3 half{0};
};

// World shapes from a collider's local description and its object's pose
// (lossy scale: a sphere takes the largest scale component, a box scales
// along its own axes).
WorldSphere makeWorldSphere(glm::vec3 localCenter, float radius, glm::vec3 position, const glm::quat& rotation,
                            glm::vec3 scale);
WorldBox makeWorldBox(glm::vec3 localCenter, glm::vec3 size, glm::vec3 position, const glm::quat& rotation,
                      glm::vec3 scale);

// The world centre minus the position: what both of the above add to it, so
// position + worldOffset(...) gives their centre to the last bit.
glm::vec3 worldOffset(glm::vec3 localCenter, const glm::quat& rotation, glm::vec3 scale);

Aabb boundsOf(const WorldSphere& s);
Aabb boundsOf(const WorldBox& b);

bool overlaps(const WorldSphere& a, const WorldSphere& b);
bool overlaps(const WorldSphere& s, const WorldBox& b);
// Separating-axis test over the 15 axes (3 + 3 face normals, 9 edge crosses).
bool overlaps(const WorldBox& a, const WorldBox& b);

struct ShapeRayHit {
  float distance = 0;
  glm::vec3 normal{0};
};

// Rays take a unit direction and report hits with distance in [0, maxDistance].
// A ray that starts inside (or on) the shape hits at distance 0 with the
// normal facing back along the ray, so a probe from inside a body still finds it.
bool raycast(const WorldSphere& s, glm::vec3 origin, glm::vec3 unitDir, float maxDistance, ShapeRayHit& hit);
// Slab test in the box's own frame; the normal is the entry face's.
bool raycast(const WorldBox& b, glm::vec3 origin, glm::vec3 unitDir, float maxDistance, ShapeRayHit& hit);

}  // namespace fontanal::engine::physics
