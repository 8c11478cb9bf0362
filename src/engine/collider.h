#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace fontanal::engine {

// A sphere or box in the collision world, solid or trigger, posed by its
// object's world transform (centre offset and size in the object's local units).
class Collider : public Component {
 public:
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool t);
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& c);
  virtual bool isSphere() const = 0;

  // World-space centre, and the id in the collision world (0 while not live).
  Vec3 worldCenter() const;
  std::uint32_t worldId() const { return id_; }
  std::uint64_t syncedStamp = 0;  // engine's bookkeeping of the last pose sent

 protected:
  void changed();
  void liveChanged(bool live) override;
  void destroying() override;

 private:
  friend class Engine;
  bool trigger_ = false;
  Vec3 center_{0};
  std::uint32_t id_ = 0;
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    changed();
  }
  bool isSphere() const override { return true; }

 private:
  float radius_ = 0.5f;
};

class BoxCollider : public Collider {
 public:
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& s) {
    size_ = s;
    changed();
  }
  bool isSphere() const override { return false; }

 private:
  Vec3 size_{1};
};

}  // namespace fontanal::engine
