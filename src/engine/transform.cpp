/*
 * Stores local poses and derives world poses from them on demand. Setters write a local value and
 * mark the whole subtree dirty under one new stamp; world getters call update(), which computes
 * from the parent after the parent has refreshed itself the same way. The world-space setters
 * convert into the parent's space and then go through the local ones. Stamps and the rigid flag
 * change at the write, not at the later read.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/game_object.h"

namespace fontanal::engine {

// Gives the whole subtree one shared stamp: a parent and child both at 5 become 6 and 6, each with
// previous stamp 5. The walk does not stop at nodes already dirty, because they still need the new
// stamp and flag.
void Transform::markDirty(bool rigid) {
  const std::uint64_t s = nextStamp();
  struct Walk {
    static void mark(Transform* t, std::uint64_t stamp, bool rigid) {
      t->dirty_ = true;
      t->prevStamp_ = t->stamp_;
      t->stamp_ = stamp;
      t->rigid_ = rigid;
      for (Transform* c : t->children_) mark(c, stamp, rigid);
    }
  };
  Walk::mark(this, s, rigid);
}

// This transform's own scale is left out: update() applies it before the local rotation, so it
// cannot skew a turn. The comparison is exact, and zero or negative scales count as not uniform.
bool Transform::uniformAbove() const {
  for (const Transform* t = parent_; t; t = t->parent_) {
    const Vec3& s = t->localScale_;
    if (!(s.x > 0 && s.x == s.y && s.y == s.z)) return false;
  }
  return true;
}

void Transform::update() const {
  if (!dirty_) return;
  const Mat4 local = glm::translate(Mat4(1), localPos_) * glm::mat4_cast(localRot_) * glm::scale(Mat4(1), localScale_);
  if (parent_) {
    // Asking the parent for its matrix updates it first, so a chain of dirty ancestors is resolved
    // from the root down.
    matrix_ = parent_->localToWorldMatrix() * local;
    worldRot_ = glm::normalize(parent_->rotation() * localRot_);
    worldScale_ = parent_->lossyScale() * localScale_;
  } else {
    matrix_ = local;
    worldRot_ = localRot_;
    worldScale_ = localScale_;
  }
  worldPos_ = Vec3(matrix_[3]);
  dirty_ = false;
}

// A move of the local position shifts the whole subtree by one world vector;
// a turn turns it about this transform's position when the ancestors' scales
// are uniform; a change of scale reshapes it.
void Transform::setLocalPosition(const Vec3& p) {
  localPos_ = p;
  markDirty(true);
}
void Transform::setLocalRotation(const Quat& q) {
  const Quat r = glm::normalize(q);
  // Setting the same turn again (a camera at rest, every frame) changes
  // nothing: no new stamp, so collider syncs need not look at every collider.
  if (r == localRot_) return;
  const bool rigid = r == localRot_ || uniformAbove();
  localRot_ = r;
  markDirty(rigid);
}
void Transform::setLocalScale(const Vec3& s) {
  const bool rigid = s == localScale_;
  localScale_ = s;
  markDirty(rigid);
}
void Transform::setLocalPose(const Vec3& p, const Quat& q, const Vec3& s) {
  const Quat r = glm::normalize(q);
  // Must be worked out before the fields below are overwritten, since it compares the new pose
  // with the old one.
  const bool rigid = s == localScale_ && (r == localRot_ || uniformAbove());
  localPos_ = p;
  localRot_ = r;
  localScale_ = s;
  markDirty(rigid);
}

Vec3 Transform::position() const {
  update();
  return worldPos_;
}
Quat Transform::rotation() const {
  update();
  return worldRot_;
}
Vec3 Transform::lossyScale() const {
  update();
  return worldScale_;
}
const Mat4& Transform::localToWorldMatrix() const {
  update();
  return matrix_;
}

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1)) : p);
}

void Transform::setRotation(const Quat& q) { setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(this)) return;  // would make a cycle
  // The world pose is read while the old parent is still linked; after relinking it could no
  // longer be derived.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      const Vec3 ps = parent_->lossyScale();
      localPos_ = Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(wp, 1));
      localRot_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      // An axis the parent has scaled to zero gets local scale 0 instead of a division by zero.
      // World scale 6 under parent scale 2 gives local 3.
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    } else {
      localPos_ = wp;
      localRot_ = wr;
      localScale_ = ws;
    }
  }
  markDirty();
  owner_->hierarchyChanged();
}

Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    // For "a/b" this leaves "b", which is then sought among the children of "a".
    path.remove_prefix(slash + 1);
  }
  // An empty path never leaves this transform and yields null, not the transform itself.
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::findDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->owner_->name() == name) return c;
    if (Transform* d = c->findDeep(name)) return d;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::isChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

}  // namespace fontanal::engine
