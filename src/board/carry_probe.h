#pragma once
#include <cstdint>
#include <optional>

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace fontanal {

// The collision queries of a drag, kept header-only so a benchmark can time
// exactly what a carry frame asks of the collision world. Every query skips
// the carried piece itself: a template may give a piece more solids than its
// handle (walls, a top), and the carry must never aim at, stand on or bump
// into the piece it is carrying.
struct CarryProbe {
  engine::Engine* engine = nullptr;
  const engine::Transform* carried = nullptr;  // root of the carried piece; null: skip nothing

  bool own(const engine::Collider* c) const {
    return carried && c && c->gameObject()->transform()->isChildOf(carried);
  }

  // Closest solid hit along the ray that is not part of the carried piece.
  std::optional<engine::RaycastHit> ray(engine::Vec3 origin, const engine::Vec3& dir, float maxDistance,
                                        std::uint32_t mask = engine::layers::kDefaultRaycastMask) const {
    for (int i = 0; i < 8; ++i) {
      auto hit = engine->raycast(origin, dir, maxDistance, mask);
      if (!hit || !own(hit->collider)) return hit;
      // Step just past the carried piece's collider and look again.
      const float step = hit->distance + 0.01f;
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
};

}  // namespace fontanal
