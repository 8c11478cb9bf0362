#pragma once
// The engine's collision world: spheres and oriented boxes, solid or trigger,
// on plain data. It knows nothing of game objects; the engine's collider
// components own one collider each and feed it their object's world pose.
//
// Trigger pairs are kept incrementally: step() re-tests only colliders that
// were added, moved, re-enabled or changed since the last step, against the
// candidates a uniform grid of 20-unit cells gives them, and each pair at most
// once a step. Every test is exact geometry (see shapes.h); touching counts as
// overlap. Colliders that moved together as one rigid piece (see setPose) keep
// the pairs among them untested: their relative poses did not change.
//
// Everything is deterministic: the same calls give the same results in the
// same order. Not thread-safe; const queries may run concurrently with each
// other but not with any change.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/cell_grid.h"
#include "engine/physics/shapes.h"

namespace fontanal::engine::physics {

enum class ShapeKind { Sphere, Box };

using ColliderId = std::uint32_t;  // never reused within one world; 0 is never an id
constexpr ColliderId kNoCollider = 0;

struct ColliderDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0};  // offset in the object's local space
  float radius = 0.5f;  // sphere
  glm::vec3 size{1};    // box, full extents in local space
  bool isTrigger = false;
  int layer = 0;           // 0..31
  std::uint64_t user = 0;  // opaque to the world
};

// The owning object's world pose. Scale is lossy: a sphere takes the largest
// |scale| component, a box scales along its own rotated axes.
struct Pose {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
  bool operator==(const Pose&) const = default;
};

struct RayHit {
  ColliderId id;
  glm::vec3 point;
  glm::vec3 normal;
  float distance;
};

// a is the trigger; when both are triggers, a is the one with the lower id.
// A pair keeps the a/b it entered with until it ends, so its Left matches its
// Entered even if a trigger flag changed in between.
struct TriggerPair {
  ColliderId a, b;
  bool operator==(const TriggerPair&) const = default;
  auto operator<=>(const TriggerPair&) const = default;
  // The same order as (a, b), in one comparison: the step sorts and searches pairs a lot.
  bool operator<(const TriggerPair& o) const { return key() < o.key(); }
  std::uint64_t key() const { return std::uint64_t(a) << 32 | b; }
};

struct TriggerEvent {
  enum Kind { Entered, Left } kind;
  ColliderId a, b;
};

constexpr std::uint32_t kDefaultRaycastMask = ~(1u << 2);  // all layers but 2 "Ignore Raycast"

class CollisionWorld {
 public:
  ColliderId add(const ColliderDesc& desc, const Pose& pose, bool enabled = true);
  // Its pairs end silently (no Left). Unknown ids are ignored.
  void remove(ColliderId id);
  // Marks the collider moved; an unchanged pose costs nothing.
  // `rigidMove`, when not 0, names one rigid motion (a move, or a turn within
  // uniform scales, of an object they all hang from). Colliders that got the
  // same sequence of rigidMove keys, and no other change, since the last step
  // moved as one piece: the pairs among them keep their state without a test,
  // as they were last tested (exact geometry would give the same answer; the
  // rounding of the moved poses does not make or break them). 0: any other move.
  void setPose(ColliderId id, const Pose& pose, std::uint64_t rigidMove = 0);
  // A disabled collider is out of the world: its pairs end silently and
  // queries skip it. Re-enabled, its overlaps are new (Entered at the next step).
  void setEnabled(ColliderId id, bool enabled);
  // Shape, trigger flag or layer change; the collider is re-tested at the next
  // step. A pair whose sides are no longer a trigger pair ends with Left.
  void setDesc(ColliderId id, const ColliderDesc& desc);

  // One fixed step. `out` is cleared, then receives Entered for new pairs and
  // Left for pairs that moved apart, sorted by (a, b); a pair has at most one
  // event per step.
  void step(std::vector<TriggerEvent>& out);

  // Current pairs, sorted by (a, b), as of the last step (minus pairs that a
  // remove or disable ended since).
  const std::vector<TriggerPair>& pairs() const { return pairs_; }
  // Changes whenever the pair list does: a caller may keep what it worked out
  // from the pairs while this stays the same.
  std::uint64_t pairsVersion() const { return pairsVersion_; }
  template <class F>
  void forEachPair(F&& f) const {
    for (const TriggerPair& p : pairs_) f(p.a, p.b);
  }
  // The same pairs as the `user` values of their descs (a, b), without
  // looking the ids up.
  template <class F>
  void forEachPairUser(F&& f) const {
    for (const SlotPair& p : pairSlots_) f(slots_[p.a].desc.user, slots_[p.b].desc.user);
  }

  // Closest solid collider whose layer is in the mask; triggers are skipped.
  // dir need not be unit length (a zero dir finds nothing); distance is in
  // world units along it. A ray that starts inside a collider hits it at
  // distance 0 with the normal -dir. Equal distances go to the lower id.
  std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                std::uint32_t layerMask = kDefaultRaycastMask) const;
  // Solid and trigger colliders whose layer is in the mask.
  bool checkSphere(glm::vec3 center, float radius, std::uint32_t layerMask) const;
  // Appends to `out` (after clearing it) in ascending id order.
  void overlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask, std::vector<ColliderId>& out) const;

  // A number that changes whenever a collider whose bounds touch the grid
  // cells of `box` is added, removed, enabled, disabled, moved or changed
  // (its cells before and after count). Unchanged means every query inside
  // `box` still gives the same answer, so a caller may keep its last one.
  std::uint64_t changeStamp(const Aabb& box) const;
  // The newest stamp of any change anywhere: while it stays the same, so
  // does every changeStamp().
  std::uint64_t changeClock() const { return clock_; }
  // Where the clock is kept, for a reader that asks it very often.
  const std::uint64_t& changeClockPlace() const { return clock_; }

  bool contains(ColliderId id) const { return slotOf_.count(id) != 0; }
  // desc(), pose() and enabled() throw std::out_of_range for an unknown id.
  const ColliderDesc& desc(ColliderId id) const;
  const Pose& pose(ColliderId id) const;
  bool enabled(ColliderId id) const;
  std::size_t size() const { return slotOf_.size(); }

  // World-space bounding box (slightly padded) of an enabled collider.
  Aabb bounds(ColliderId id) const;

 private:
  // Per slot: the shape and flags the candidate loops read. The bounding
  // boxes, read for every candidate, sit apart in aabbs_ so that scanning a
  // cell stays in cache.
  struct Body {
    // What a candidate test reads first, together at the front.
    CellRange cells;
    std::uint32_t doneStep = 0;  // the step that last re-tested it
    // While dirty: its rigid-motion group this step (0: none), see setPose.
    std::uint32_t rigid = 0;
    ColliderId id = kNoCollider;  // kNoCollider: free slot
    std::uint32_t layerBit = 0;
    ShapeKind kind = ShapeKind::Box;
    bool trigger = false;
    bool inWorld = false;  // alive and enabled
    bool large = false;    // too many cells: kept in a plain list instead of the grid
    WorldSphere sphere;
    WorldBox box;
    glm::vec3 offset{0};        // centre minus position, kept for translateShape
    glm::vec3 extent{0};        // half size of its bounding box, kept for translateShape
    std::uint64_t changed = 0;  // change stamp of its last add, move or change
  };
  struct Slot {
    ColliderDesc desc;
    Pose pose;
    bool enabled = false;
    bool dirty = false;
    std::vector<std::uint32_t> partners;  // slots it forms trigger pairs with, sorted
  };

  std::uint32_t slotFor(ColliderId id) const;  // throws for an unknown id
  bool findSlot(ColliderId id, std::uint32_t& slot) const;
  void computeShape(std::uint32_t s);
  // After a move that kept rotation, scale and shape: only the centre moves.
  void translateShape(std::uint32_t s);
  std::uint32_t rigidGroup(std::uint32_t prev, std::uint64_t key);
  void enterWorld(std::uint32_t s);
  void leaveWorld(std::uint32_t s);  // ends its pairs silently
  void unlist(std::uint32_t s);      // takes it out of its grid or large list
  void list(std::uint32_t s);
  void markDirty(std::uint32_t s);
  void touched(std::uint32_t s);  // a new change stamp for it
  // A new pair's a/b; the a/b an existing pair is stored under.
  TriggerPair orientedPair(std::uint32_t s, std::uint32_t other) const;
  TriggerPair storedPair(std::uint32_t s, std::uint32_t other) const;
  bool narrow(const Body& a, const Body& b) const;
  bool overlapsSphere(const Body& b, const WorldSphere& s) const;
  // Calls f(slot) once for every in-world trigger (or solid) body whose box
  // overlaps `box`, until f returns true.
  template <class F>
  bool forEachCandidate(bool triggers, const Aabb& box, F&& f) const {
    return forEachCandidate(triggers, box, CellGrid::rangeOf(box), f);
  }
  // The same with the box's cells already known.
  template <class F>
  bool forEachCandidate(bool triggers, const Aabb& box, CellRange cells, F&& f) const;

  // A bounding box as two runs of four floats (the fourth 0), so that a cell
  // scan compares each half in one vector operation.
  struct alignas(16) Bounds {
    glm::vec3 lo{0};
    float padLo = 0;
    glm::vec3 hi{0};
    float padHi = 0;
    Bounds() = default;
    Bounds(const Aabb& b) : lo(b.lo), hi(b.hi) {}
    operator Aabb() const { return {lo, hi}; }
  };
  static_assert(sizeof(Bounds) == 32 && offsetof(Bounds, hi) == 16);
  std::vector<Bounds> aabbs_;
  std::vector<Body> bodies_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::unordered_map<ColliderId, std::uint32_t> slotOf_;
  ColliderId nextId_ = 1;

  CellGrid solids_, triggers_;
  std::vector<std::uint32_t> largeSolids_, largeTriggers_;

  std::vector<std::uint32_t> dirty_;
  // This step's rigid-motion groups: (previous group, key) -> group index + 1,
  // so equal groups mean equal key sequences. Cleared by step().
  struct RigidLink {
    std::uint32_t prev;
    std::uint64_t key;
  };
  std::vector<RigidLink> rigidLinks_;
  std::uint32_t stepNo_ = 0;
  std::uint64_t clock_ = 0;       // the last change stamp handed out
  std::uint64_t largeStamp_ = 0;  // the last change of a large collider (in every query's reach)
  std::vector<TriggerPair> pairs_;
  std::uint64_t pairsVersion_ = 0;
  struct SlotPair {
    std::uint32_t a, b;
  };
  std::vector<SlotPair> pairSlots_;  // the slots of pairs_[i].a and .b, beside it

  // Step scratch, kept to avoid allocating in steady state.
  std::vector<std::uint32_t> scratchPartners_, fresh_;
  struct Added {
    TriggerPair pair;
    SlotPair slots;
  };
  std::vector<Added> added_;
  std::vector<TriggerPair> ended_, scratchPairs_;
  std::vector<SlotPair> scratchSlots_;
};

}  // namespace fontanal::engine::physics
