#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collision_world.h"

namespace fontanal {

// The collision queries of a drag, kept header-only so a benchmark can time
// exactly what a carry frame asks of the collision world. Every query skips
// the carried piece itself: a template may give a piece more solids than its
// handle (walls, a top), and the carry must never aim at, stand on or bump
// into the piece it is carrying.
struct CarryProbe {
  engine::Engine* engine = nullptr;
  const engine::Transform* carried = nullptr;  // root of the carried piece; null: skip nothing

  // More solids than any template gives a piece.
  static constexpr int kMaxOwnHits = 32;

  bool own(const engine::Collider* c) const { return carried && c && c->gameObject()->transform()->isChildOf(carried); }

  // Closest solid hit along the ray that is not part of the carried piece.
  // A ray that starts inside a collider hits it at distance 0, so stepping a
  // hair past an own hit is not enough once the piece hangs between the
  // camera and the board: jump past the collider's far side instead.
  std::optional<engine::RaycastHit> ray(engine::Vec3 origin, engine::Vec3 dir, float maxDistance,
                                        std::uint32_t mask = engine::layers::kDefaultRaycastMask) const {
    const float len = glm::length(dir);
    if (!(len > 0)) return std::nullopt;
    dir /= len;
    for (int i = 0; i < kMaxOwnHits; ++i) {
      auto hit = engine->raycast(origin, dir, maxDistance, mask);
      if (!hit || !own(hit->collider)) return hit;
      const float step = exitDistance(hit->collider, origin, dir, hit->distance) + 0.01f;
      origin += dir * step;
      maxDistance -= step;
      if (maxDistance <= 0) return std::nullopt;
    }
    return std::nullopt;
  }

  // Is anything of `mask`, other than the carried piece, inside the sphere?
  bool occupied(const engine::Vec3& c, float r, std::uint32_t mask) const {
    if (!carried) return engine->checkSphere(c, r, mask);
    if (!engine->checkSphere(c, r, mask)) return false;
    for (engine::Collider* col : engine->overlapSphere(c, r, mask))
      if (!own(col)) return true;
    return false;
  }

  // How a controller turns a carry ray's hit on a drop surface into a target.
  struct DropRule {
    float minHitX, minHitZ, maxHitZ;  // bounds of the hit point (no upper x bound)
    float minX, minZ, maxXZ;          // bounds of the target
    int maxClimb;                     // occupied levels climbed at the most
    float probeAbove;                 // a level's probes stand this far over it
    float level;                      // one stacking level
    float radius;                     // of every probe
    std::uint32_t occupied;           // an occupied level, when climbing
    std::uint32_t forbidden;          // a floor that takes no drop
    float heightLimit;                // a target this high or higher is refused
  };
  struct Drop {
    engine::Vec3 hit;     // the hit point, clamped
    engine::Vec3 target;  // where the piece would stand, after the climb
    int climbed = 0;
    bool forbiddenFloor = false;  // the target's level holds a floor that takes no drop
    bool refused = false;
  };

  // The target of a hit on a drop surface: the surface's place clamped to the
  // board, raised one level at a time while that level is occupied.
  Drop dropOn(const engine::RaycastHit& hit, const DropRule& r) const {
    Drop d;
    d.hit = hit.point;
    d.hit.x = std::max(d.hit.x, r.minHitX);
    d.hit.z = std::min(std::max(d.hit.z, r.minHitZ), r.maxHitZ);
    const engine::GameObject* surface = hit.collider->gameObject();
    const engine::Vec3 s = surface->transform()->position();
    d.target = engine::Vec3(std::clamp(s.x, r.minX, std::max(r.minX, r.maxXZ)), s.y,
                            std::clamp(s.z, r.minZ, std::max(r.minZ, r.maxXZ)));
    engine::Vec3& t = d.target;
    for (; d.climbed < r.maxClimb; ++d.climbed) {
      if (!occupied(t + engine::Vec3(0, r.probeAbove, 0), r.radius, r.occupied)) break;
      t.y += r.level;
    }
    d.forbiddenFloor = occupied(t + engine::Vec3(0, r.probeAbove, 0), r.radius, r.forbidden);
    // A ray that meets the cell under a pool (through the pool's open front)
    // climbs onto the pool's top: refuse it as a ray meeting that top is.
    if (d.climbed > 0 && !d.forbiddenFloor) d.forbiddenFloor = occupied(t, r.radius, r.forbidden);
    d.refused = surface->layer() == engine::layers::kSuelo1 || d.forbiddenFloor || t.y >= r.heightLimit;
    return d;
  }

  // Writes a drop into a drag controller's per-carry state.
  template <class Drag>
  static void record(Drag& d, const Drop& drop) {
    d.hitx = drop.hit.x;
    d.hity = drop.hit.y;
    d.hitz = drop.hit.z;
    d.variax = drop.target.x;
    d.variay = drop.target.y;
    d.variaz = drop.target.z;
  }

  // Distance along the unit ray from origin to where it leaves the
  // collider's bounding box (at least `atLeast`).
  float exitDistance(const engine::Collider* c, const engine::Vec3& origin, const engine::Vec3& dir,
                     float atLeast) const {
    const auto box = engine->collisionWorld().bounds(c->worldId());
    float t1 = 1e30f;
    for (int a = 0; a < 3; ++a) {
      if (dir[a] == 0) continue;
      const float ta = (box.lo[a] - origin[a]) / dir[a], tb = (box.hi[a] - origin[a]) / dir[a];
      t1 = std::min(t1, std::max(ta, tb));
    }
    return std::max(atLeast, t1 < 1e29f ? t1 : atLeast);
  }
};

}  // namespace fontanal
