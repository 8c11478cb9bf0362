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

  bool own(const engine::Collider* c) const {
    return carried && c && c->gameObject()->transform()->isChildOf(carried);
  }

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
