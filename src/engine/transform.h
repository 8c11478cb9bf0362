#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace fontanal::engine {

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent, and the
// hierarchy itself. World values are cached and recomputed when an ancestor moves.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  // Hierarchy. setParent keeps the world pose unless worldPositionStays is false.
  Transform* parent() const { return parent_; }
  void setParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t i) const { return children_.at(i); }
  // Direct child by name, or a path of names "a/b/c"; inactive children count.
  Transform* find(std::string_view path) const;
  // Any descendant by name, depth first.
  Transform* findDeep(std::string_view name) const;
  Transform* root();
  bool isChildOf(const Transform* ancestor) const;

  // Local pose.
  const Vec3& localPosition() const { return localPos_; }
  const Quat& localRotation() const { return localRot_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return quatToEuler(localRot_); }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalEulerAngles(const Vec3& deg) { setLocalRotation(eulerToQuat(deg)); }
  void setLocalScale(const Vec3& s);
  void setLocalPose(const Vec3& p, const Quat& q, const Vec3& s);

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return quatToEuler(rotation()); }
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setEulerAngles(const Vec3& deg) { setRotation(eulerToQuat(deg)); }

  const Mat4& localToWorldMatrix() const;
  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }

  // Rises whenever the world pose of this transform changes (own or an ancestor's move).
  std::uint64_t changeStamp() const { return stamp_; }
  // The stamp before the last change, and whether that change carried this
  // transform along rigidly with everything under the transform it was made
  // on (a move, or a turn below uniform positive scales): the collision world
  // need not re-test pairs among colliders one such change carried together.
  std::uint64_t previousStamp() const { return prevStamp_; }
  bool lastChangeRigid() const { return rigid_; }
  // Rises whenever any transform anywhere moves.
  static std::uint64_t globalStamp() { return globalStamp_; }

 private:
  friend class Engine;
  static inline std::uint64_t globalStamp_ = 1;
  static std::uint64_t nextStamp() { return ++globalStamp_; }
  void markDirty(bool rigid = false);
  bool uniformAbove() const;  // every ancestor has a uniform positive local scale
  void update() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPos_{0};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1};

  mutable bool dirty_ = true;
  mutable Vec3 worldPos_{0};
  mutable Quat worldRot_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  mutable Mat4 matrix_{1};
  std::uint64_t stamp_ = 1;
  std::uint64_t prevStamp_ = 0;
  bool rigid_ = false;
};

}  // namespace fontanal::engine
