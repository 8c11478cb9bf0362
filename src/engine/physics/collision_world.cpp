#include "engine/physics/collision_world.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace fontanal::engine::physics {

namespace {

// Bounding boxes are padded so that shapes within the contact tolerance, and
// ray hits rounded across a cell face, still meet in the grid.
constexpr float kAabbPad = 1e-3f;
// A collider spanning more cells than this (a huge floor, say) sits in a
// plain list that every query checks, instead of in thousands of cells.
constexpr std::int64_t kMaxCellsPerCollider = 256;
// A query box wider than this many cells walks all bodies instead.
constexpr std::int64_t kMaxQueryCells = 4096;

// Half the size of a shape's bounding box, as boundsOf works it out.
template <class B>
glm::vec3 boxExtent(const B& b) {
  if (b.kind == ShapeKind::Sphere) return glm::vec3(b.sphere.radius);
  return glm::abs(b.box.axis[0]) * b.box.half.x + glm::abs(b.box.axis[1]) * b.box.half.y +
         glm::abs(b.box.axis[2]) * b.box.half.z;
}

// Four lanes of the compiler's vector extension (SSE, NEON or plain code).
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

Floats4 loadFloats4(const float* p) {
  Floats4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// 1 when every lane of a comparison's result is set, else 0.
std::size_t allLanes(Ints4 m) {
#if defined(__SSE__)
  return std::size_t(_mm_movemask_ps(__m128(m)) == 0xf);
#else
  return std::size_t((m[0] & m[1] & m[2] & m[3]) & 1);
#endif
}

Aabb padded(Aabb b) {
  b.lo -= glm::vec3(kAabbPad);
  b.hi += glm::vec3(kAabbPad);
  return b;
}

void insertSorted(std::vector<std::uint32_t>& v, std::uint32_t x) {
  v.insert(std::lower_bound(v.begin(), v.end(), x), x);
}

void eraseSorted(std::vector<std::uint32_t>& v, std::uint32_t x) {
  auto it = std::lower_bound(v.begin(), v.end(), x);
  if (it != v.end() && *it == x) v.erase(it);
}

}  // namespace

// ---- bookkeeping ------------------------------------------------------------

bool CollisionWorld::findSlot(ColliderId id, std::uint32_t& slot) const {
  auto it = slotOf_.find(id);
  if (it == slotOf_.end()) return false;
  slot = it->second;
  return true;
}

std::uint32_t CollisionWorld::slotFor(ColliderId id) const {
  std::uint32_t s;
  if (!findSlot(id, s)) throw std::out_of_range("unknown collider id");
  return s;
}

const ColliderDesc& CollisionWorld::desc(ColliderId id) const { return slots_[slotFor(id)].desc; }
const Pose& CollisionWorld::pose(ColliderId id) const { return slots_[slotFor(id)].pose; }
bool CollisionWorld::enabled(ColliderId id) const { return slots_[slotFor(id)].enabled; }
Aabb CollisionWorld::bounds(ColliderId id) const { return aabbs_[slotFor(id)]; }

void CollisionWorld::computeShape(std::uint32_t s) {
  const Slot& sl = slots_[s];
  Body& b = bodies_[s];
  const ColliderDesc& d = sl.desc;
  b.kind = d.kind;
  b.trigger = d.isTrigger;
  b.layerBit = d.layer >= 0 && d.layer < 32 ? (1u << d.layer) : 0u;
  b.offset = worldOffset(d.center, sl.pose.rotation, sl.pose.scale);
  Aabb tight;
  if (d.kind == ShapeKind::Sphere) {
    b.sphere = makeWorldSphere(d.center, d.radius, sl.pose.position, sl.pose.rotation, sl.pose.scale);
    tight = boundsOf(b.sphere);
  } else {
    b.box = makeWorldBox(d.center, d.size, sl.pose.position, sl.pose.rotation, sl.pose.scale);
    tight = boundsOf(b.box);
  }
  b.extent = boxExtent(b);
  const Aabb box = padded(tight);
  aabbs_[s] = box;
  b.cells = CellGrid::rangeOf(box);
  b.large = b.cells.count() > kMaxCellsPerCollider;
}

void CollisionWorld::translateShape(std::uint32_t s) {
  Body& b = bodies_[s];
  const glm::vec3 c = slots_[s].pose.position + b.offset;
  (b.kind == ShapeKind::Sphere ? b.sphere.center : b.box.center) = c;
  // The same bounds boundsOf gives, from the half extents kept since the shape was made.
  const Aabb box = padded({c - b.extent, c + b.extent});
  aabbs_[s] = box;
  b.cells = CellGrid::rangeOf(box);
  b.large = b.cells.count() > kMaxCellsPerCollider;
}

std::uint32_t CollisionWorld::rigidGroup(std::uint32_t prev, std::uint64_t key) {
  // Few groups move in one step; the newest is the likeliest.
  for (std::size_t i = rigidLinks_.size(); i-- > 0;)
    if (rigidLinks_[i].prev == prev && rigidLinks_[i].key == key) return std::uint32_t(i + 1);
  rigidLinks_.push_back({prev, key});
  return std::uint32_t(rigidLinks_.size());
}

void CollisionWorld::touched(std::uint32_t s) {
  Body& b = bodies_[s];
  b.changed = ++clock_;
  if (b.large) largeStamp_ = clock_;
}

std::uint64_t CollisionWorld::changeStamp(const Aabb& box) const {
  const CellRange r = CellGrid::rangeOf(padded(box));
  if (r.count() > kMaxQueryCells) return clock_;
  const auto changed = [this](std::uint32_t s) { return bodies_[s].changed; };
  return std::max({largeStamp_, solids_.newest(r, changed), triggers_.newest(r, changed)});
}

void CollisionWorld::list(std::uint32_t s) {
  touched(s);
  const Body& b = bodies_[s];
  if (b.large)
    (b.trigger ? largeTriggers_ : largeSolids_).push_back(s);
  else
    (b.trigger ? triggers_ : solids_).insert(s, b.cells);
}

void CollisionWorld::unlist(std::uint32_t s) {
  // The cells it leaves keep the stamp: what is gone from a list still counts.
  touched(s);
  const Body& b = bodies_[s];
  if (b.large) {
    auto& v = b.trigger ? largeTriggers_ : largeSolids_;
    v.erase(std::find(v.begin(), v.end(), s));
  } else {
    (b.trigger ? triggers_ : solids_).erase(s, b.cells, clock_);
  }
}

void CollisionWorld::markDirty(std::uint32_t s) {
  Slot& sl = slots_[s];
  bodies_[s].rigid = 0;  // a change other than a rigid move: test all its pairs
  if (sl.dirty) return;
  sl.dirty = true;
  dirty_.push_back(s);
}

void CollisionWorld::enterWorld(std::uint32_t s) {
  computeShape(s);
  bodies_[s].inWorld = true;
  list(s);
  markDirty(s);
}

void CollisionWorld::leaveWorld(std::uint32_t s) {
  Body& b = bodies_[s];
  if (!b.inWorld) return;
  unlist(s);
  Slot& sl = slots_[s];
  for (std::uint32_t o : sl.partners) {
    const TriggerPair p = storedPair(s, o);
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), p);
    if (it != pairs_.end() && *it == p) {
      pairSlots_.erase(pairSlots_.begin() + (it - pairs_.begin()));
      pairs_.erase(it);
      ++pairsVersion_;
    }
    eraseSorted(slots_[o].partners, s);
  }
  sl.partners.clear();
  // Its stale entry in dirty_ is skipped by step() because the flag is down.
  sl.dirty = false;
  b.rigid = 0;
  b.inWorld = false;
}

TriggerPair CollisionWorld::orientedPair(std::uint32_t s, std::uint32_t o) const {
  const Body& x = bodies_[s];
  const Body& y = bodies_[o];
  if (x.trigger != y.trigger) return x.trigger ? TriggerPair{x.id, y.id} : TriggerPair{y.id, x.id};
  return x.id < y.id ? TriggerPair{x.id, y.id} : TriggerPair{y.id, x.id};
}

TriggerPair CollisionWorld::storedPair(std::uint32_t s, std::uint32_t o) const {
  const TriggerPair p{bodies_[s].id, bodies_[o].id};
  return std::binary_search(pairs_.begin(), pairs_.end(), p) ? p : TriggerPair{p.b, p.a};
}

ColliderId CollisionWorld::add(const ColliderDesc& desc, const Pose& pose, bool enabled) {
  std::uint32_t s;
  if (!freeSlots_.empty()) {
    s = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    s = std::uint32_t(bodies_.size());
    aabbs_.emplace_back();
    bodies_.emplace_back();
    slots_.emplace_back();
  }
  const ColliderId id = nextId_++;
  slotOf_.emplace(id, s);
  Slot& sl = slots_[s];
  sl.desc = desc;
  sl.pose = pose;
  sl.enabled = enabled;
  sl.dirty = false;
  sl.partners.clear();
  Body& b = bodies_[s];
  b = Body{};
  b.id = id;
  if (enabled)
    enterWorld(s);
  else
    computeShape(s);
  return id;
}

void CollisionWorld::remove(ColliderId id) {
  std::uint32_t s;
  if (!findSlot(id, s)) return;
  leaveWorld(s);
  bodies_[s].id = kNoCollider;
  slotOf_.erase(id);
  freeSlots_.push_back(s);
}

void CollisionWorld::setPose(ColliderId id, const Pose& pose, std::uint64_t rigidMove) {
  std::uint32_t s;
  if (!findSlot(id, s)) return;
  Slot& sl = slots_[s];
  if (sl.pose == pose) return;
  const bool shift = sl.pose.rotation == pose.rotation && sl.pose.scale == pose.scale;
  sl.pose = pose;
  if (!bodies_[s].inWorld) {
    computeShape(s);
    return;
  }
  Body& b = bodies_[s];
  const CellRange oldCells = b.cells;
  const bool oldLarge = b.large;
  if (shift)
    translateShape(s);
  else
    computeShape(s);
  if (b.cells != oldCells && !b.large && !oldLarge) {
    // Out of the cells it left, into those it entered; it stays listed in the others.
    touched(s);
    (b.trigger ? triggers_ : solids_).move(s, oldCells, b.cells, clock_);
  } else if (b.cells != oldCells || b.large != oldLarge) {
    // Take it out of the cells it was listed under, then list it anew.
    const CellRange newCells = b.cells;
    const bool newLarge = b.large;
    b.cells = oldCells;
    b.large = oldLarge;
    unlist(s);
    b.cells = newCells;
    b.large = newLarge;
    list(s);
  } else {
    touched(s);
  }
  // Its group: the chain of rigid moves since the last step (none if anything
  // else changed it meanwhile).
  const bool first = !sl.dirty;
  const std::uint32_t prev = b.rigid;
  markDirty(s);
  if (rigidMove != 0 && (first || prev != 0)) b.rigid = rigidGroup(first ? 0 : prev, rigidMove);
}

void CollisionWorld::setDesc(ColliderId id, const ColliderDesc& desc) {
  std::uint32_t s;
  if (!findSlot(id, s)) return;
  const bool inWorld = bodies_[s].inWorld;
  if (inWorld) unlist(s);
  slots_[s].desc = desc;
  computeShape(s);
  if (inWorld) {
    list(s);
    markDirty(s);
  }
}

void CollisionWorld::setEnabled(ColliderId id, bool enabled) {
  std::uint32_t s;
  if (!findSlot(id, s)) return;
  Slot& sl = slots_[s];
  if (sl.enabled == enabled) return;
  sl.enabled = enabled;
  if (enabled)
    enterWorld(s);
  else
    leaveWorld(s);
}

// ---- narrow phase -----------------------------------------------------------

bool CollisionWorld::narrow(const Body& x, const Body& y) const {
  // Always test in id order so a pair gets the same answer from either side.
  const Body& a = x.id < y.id ? x : y;
  const Body& b = x.id < y.id ? y : x;
  if (a.kind == ShapeKind::Sphere)
    return b.kind == ShapeKind::Sphere ? overlaps(a.sphere, b.sphere) : overlaps(a.sphere, b.box);
  return b.kind == ShapeKind::Sphere ? overlaps(b.sphere, a.box) : overlaps(a.box, b.box);
}

bool CollisionWorld::overlapsSphere(const Body& b, const WorldSphere& s) const {
  return b.kind == ShapeKind::Sphere ? overlaps(s, b.sphere) : overlaps(s, b.box);
}

template <class F>
bool CollisionWorld::forEachCandidate(bool triggers, const Aabb& box, CellRange q, F&& f) const {
  for (std::uint32_t s : triggers ? largeTriggers_ : largeSolids_)
    if (aabbOverlap(aabbs_[s], box) && f(s)) return true;
  const CellGrid& grid = triggers ? triggers_ : solids_;
  if (grid.empty()) return false;
  q.lo = glm::max(q.lo, grid.bounds().lo);
  q.hi = glm::min(q.hi, grid.bounds().hi);
  const std::int64_t n = q.count();
  if (n == 0) return false;
  if (n > kMaxQueryCells) {
    for (std::uint32_t s = 0; s < bodies_.size(); ++s) {
      const Body& b = bodies_[s];
      if (b.inWorld && !b.large && b.trigger == triggers && aabbOverlap(aabbs_[s], box) && f(s)) return true;
    }
    return false;
  }
  // Few of a cell's bodies overlap the box, and which ones is unpredictable:
  // they are picked without branches into a small buffer, then visited. The
  // box and the bounds array are held in locals so that the scan keeps them
  // in registers whatever f writes.
  const Floats4 qlo = {box.lo.x, box.lo.y, box.lo.z, 0}, qhi = {box.hi.x, box.hi.y, box.hi.z, 0};
  const Bounds* const boxes = aabbs_.data();
  constexpr std::size_t kChunk = 64;
  std::uint32_t picked[kChunk];
  for (int z = q.lo.z; z <= q.hi.z; ++z)
    for (int y = q.lo.y; y <= q.hi.y; ++y)
      for (int x = q.lo.x; x <= q.hi.x; ++x) {
        const std::vector<std::uint32_t>* cell = grid.find({x, y, z});
        if (!cell) continue;
        const std::uint32_t* items = cell->data();
        for (std::size_t left = cell->size(); left > 0;) {
          const std::size_t n = std::min(left, kChunk);
          std::size_t k = 0;
          for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t s = items[i];
            picked[k] = s;
            // As aabbOverlap: lo <= the query's hi and the query's lo <= hi on every axis.
            const Ints4 m = (loadFloats4(&boxes[s].lo.x) <= qhi) & (qlo <= loadFloats4(&boxes[s].hi.x));
            k += allLanes(m);
          }
          items += n;
          left -= n;
          for (std::size_t i = 0; i < k; ++i) {
            const std::uint32_t s = picked[i];
            // A body in several cells is visited only in the cell holding the
            // low corner of the overlap of its range and the query's.
            const glm::ivec3& lo = bodies_[s].cells.lo;
            if (x != std::max(q.lo.x, lo.x) || y != std::max(q.lo.y, lo.y) || z != std::max(q.lo.z, lo.z)) continue;
            if (f(s)) return true;
          }
        }
      }
  return false;
}

// ---- step -------------------------------------------------------------------

void CollisionWorld::step(std::vector<TriggerEvent>& out) {
  out.clear();
  added_.clear();
  ended_.clear();
  ++stepNo_;
  for (std::uint32_t s : dirty_) {
    Slot& sl = slots_[s];
    if (!sl.dirty) continue;
    sl.dirty = false;
    Body& x = bodies_[s];
    // Groups live only while dirty: a body's is cleared when it is re-tested
    // or leaves, so an equal one met below is still waiting.
    const std::uint32_t rigid = x.rigid;
    x.rigid = 0;
    if (!x.inWorld) continue;
    x.doneStep = stepNo_;

    // A pair needs no test here when its other side was re-tested earlier in
    // this step (that test saw this one where it is now), or when both sides
    // moved as one rigid piece: it keeps its state.
    const auto settled = [&](std::uint32_t o) {
      const Body& y = bodies_[o];
      return y.doneStep == stepNo_ || (rigid != 0 && y.rigid == rigid);
    };
    // The partners it touches among those tested: every trigger it touches,
    // and every solid too if it is a trigger.
    fresh_.clear();
    const auto test = [&](std::uint32_t o) {
      if (o != s && !settled(o) && narrow(x, bodies_[o])) fresh_.push_back(o);
      return false;
    };
    const Aabb box = aabbs_[s];
    forEachCandidate(true, box, x.cells, test);
    if (x.trigger) forEachCandidate(false, box, x.cells, test);
    std::sort(fresh_.begin(), fresh_.end());

    // Its partners now: the settled ones it had, and the fresh ones (never
    // settled). Walk them beside the partners it had, all sorted by slot:
    // what it had and lost ended, what is fresh and new entered.
    scratchPartners_.clear();
    const std::vector<std::uint32_t>& was = sl.partners;
    std::size_t i = 0, j = 0;
    while (i < was.size() || j < fresh_.size()) {
      if (j == fresh_.size() || (i < was.size() && was[i] < fresh_[j])) {
        const std::uint32_t o = was[i++];
        if (settled(o)) {
          scratchPartners_.push_back(o);
        } else {
          ended_.push_back(storedPair(s, o));
          eraseSorted(slots_[o].partners, s);
        }
      } else if (i == was.size() || fresh_[j] < was[i]) {
        const std::uint32_t o = fresh_[j++];
        const TriggerPair p = orientedPair(s, o);
        added_.push_back({p, p.a == x.id ? SlotPair{s, o} : SlotPair{o, s}});
        insertSorted(slots_[o].partners, s);
        scratchPartners_.push_back(o);
      } else {
        scratchPartners_.push_back(was[i]);
        ++i;
        ++j;
      }
    }
    sl.partners.swap(scratchPartners_);  // the scratch takes the old buffer
  }
  dirty_.clear();
  rigidLinks_.clear();
  if (added_.empty() && ended_.empty()) return;

  std::sort(added_.begin(), added_.end(), [](const Added& x, const Added& y) { return x.pair < y.pair; });
  std::sort(ended_.begin(), ended_.end());
  // Rebuild the sorted pair list (and its slots beside it) by copying the runs
  // between the changes, dropping the ended pairs and slotting in the new ones.
  scratchPairs_.clear();
  scratchSlots_.clear();
  {
    std::size_t pos = 0;
    auto add = added_.cbegin();
    auto end = ended_.cbegin();
    const auto copyTo = [&](std::size_t at) {
      scratchPairs_.insert(scratchPairs_.end(), pairs_.cbegin() + std::ptrdiff_t(pos),
                           pairs_.cbegin() + std::ptrdiff_t(at));
      scratchSlots_.insert(scratchSlots_.end(), pairSlots_.cbegin() + std::ptrdiff_t(pos),
                           pairSlots_.cbegin() + std::ptrdiff_t(at));
      pos = at;
    };
    while (add != added_.cend() || end != ended_.cend()) {
      const bool adding = end == ended_.cend() || (add != added_.cend() && add->pair < *end);
      const TriggerPair& c = adding ? add->pair : *end;
      copyTo(std::size_t(std::lower_bound(pairs_.cbegin() + std::ptrdiff_t(pos), pairs_.cend(), c) - pairs_.cbegin()));
      if (adding) {
        scratchPairs_.push_back(c);
        scratchSlots_.push_back(add->slots);
        ++add;
      } else {
        ++pos;  // the ended pair itself
        ++end;
      }
    }
    copyTo(pairs_.size());
  }
  pairs_.swap(scratchPairs_);
  pairSlots_.swap(scratchSlots_);
  ++pairsVersion_;

  // A pair cannot both start and end in one step, so the two lists are disjoint.
  std::size_t i = 0, j = 0;
  while (i < added_.size() || j < ended_.size()) {
    if (j == ended_.size() || (i < added_.size() && added_[i].pair < ended_[j])) {
      out.push_back({TriggerEvent::Entered, added_[i].pair.a, added_[i].pair.b});
      ++i;
    } else {
      out.push_back({TriggerEvent::Left, ended_[j].a, ended_[j].b});
      ++j;
    }
  }
}

// ---- queries ----------------------------------------------------------------

std::optional<RayHit> CollisionWorld::raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                              std::uint32_t layerMask) const {
  const float len = glm::length(dir);
  if (!(len > 0) || !std::isfinite(len) || !(maxDistance >= 0)) return std::nullopt;
  const glm::vec3 u = dir / len;

  bool found = false;
  RayHit best{kNoCollider, origin, glm::vec3(0), 0};
  // A cheap slab test against the bounding box first, cut at the best hit so far.
  glm::vec3 inv;
  for (int a = 0; a < 3; ++a) inv[a] = u[a] != 0 ? 1.0f / u[a] : 0.0f;
  const auto mayHit = [&](const Aabb& box) {
    float t0 = 0, t1 = found ? best.distance : maxDistance;
    for (int a = 0; a < 3; ++a) {
      if (u[a] == 0) {
        if (origin[a] < box.lo[a] || origin[a] > box.hi[a]) return false;
        continue;
      }
      float ta = (box.lo[a] - origin[a]) * inv[a], tb = (box.hi[a] - origin[a]) * inv[a];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) return false;
    }
    return true;
  };
  const auto consider = [&](std::uint32_t s) {
    const Body& b = bodies_[s];
    if (!(b.layerBit & layerMask) || !mayHit(aabbs_[s])) return;
    ShapeRayHit h;
    const bool hit = b.kind == ShapeKind::Sphere ? physics::raycast(b.sphere, origin, u, maxDistance, h)
                                                 : physics::raycast(b.box, origin, u, maxDistance, h);
    if (!hit) return;
    if (found && (h.distance > best.distance || (h.distance == best.distance && b.id > best.id))) return;
    found = true;
    best = {b.id, origin + u * h.distance, h.normal, h.distance};
  };
  for (std::uint32_t s : largeSolids_) consider(s);

  if (!solids_.empty()) {
    // Walk the cells the ray crosses, nearest first (a 3D DDA), in double so
    // that long rays do not drift off the cell faces. Only the part of the
    // ray inside the occupied cells is walked.
    const CellRange& gb = solids_.bounds();
    const glm::dvec3 o(origin), d(u);
    const glm::dvec3 lo = CellGrid::cellLow(gb.lo), hi = CellGrid::cellLow(gb.hi + 1);
    double t0 = 0, t1 = std::isfinite(maxDistance) ? double(maxDistance) : std::numeric_limits<double>::max();
    for (int a = 0; a < 3 && t0 <= t1; ++a) {
      if (d[a] == 0) {
        if (o[a] < lo[a] || o[a] > hi[a]) t0 = t1 + 1;
        continue;
      }
      double ta = (lo[a] - o[a]) / d[a], tb = (hi[a] - o[a]) / d[a];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
    }
    if (t0 <= t1) {
      const glm::dvec3 p = o + d * t0;
      glm::ivec3 cell, stepDir;
      glm::dvec3 tMax, tDelta;
      for (int a = 0; a < 3; ++a) {
        const double c = std::floor((p[a] - CellGrid::kOrigin) / CellGrid::kCellSize);
        cell[a] = std::clamp(int(std::clamp(c, -1e9, 1e9)), gb.lo[a], gb.hi[a]);
        if (d[a] > 0) {
          stepDir[a] = 1;
          tMax[a] = (CellGrid::cellLow(cell + 1)[a] - o[a]) / d[a];
          tDelta[a] = CellGrid::kCellSize / d[a];
        } else if (d[a] < 0) {
          stepDir[a] = -1;
          tMax[a] = (CellGrid::cellLow(cell)[a] - o[a]) / d[a];
          tDelta[a] = -CellGrid::kCellSize / d[a];
        } else {
          stepDir[a] = 0;
          tMax[a] = std::numeric_limits<double>::infinity();
          tDelta[a] = 0;
        }
      }
      for (;;) {
        if (const std::vector<std::uint32_t>* list = solids_.find(cell))
          for (std::uint32_t s : *list) consider(s);
        const int a = tMax.x <= tMax.y ? (tMax.x <= tMax.z ? 0 : 2) : (tMax.y <= tMax.z ? 1 : 2);
        const double exit = tMax[a];
        // Every hit nearer than this cell's exit has been seen: the hit point
        // lies in a walked cell, and its collider is listed there.
        if (found && double(best.distance) + kAabbPad < exit) break;
        if (exit > t1) break;
        cell[a] += stepDir[a];
        if (cell[a] < gb.lo[a] || cell[a] > gb.hi[a]) break;
        tMax[a] += tDelta[a];
      }
    }
  }
  if (!found) return std::nullopt;
  return best;
}

bool CollisionWorld::checkSphere(glm::vec3 center, float radius, std::uint32_t layerMask) const {
  if (!(radius >= 0)) return false;
  const WorldSphere q{center, radius};
  const Aabb box = padded(boundsOf(q));
  const auto hit = [&](std::uint32_t s) {
    const Body& b = bodies_[s];
    return (b.layerBit & layerMask) != 0 && overlapsSphere(b, q);
  };
  return forEachCandidate(false, box, hit) || forEachCandidate(true, box, hit);
}

void CollisionWorld::overlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                   std::vector<ColliderId>& out) const {
  out.clear();
  if (!(radius >= 0)) return;
  const WorldSphere q{center, radius};
  const Aabb box = padded(boundsOf(q));
  const auto collect = [&](std::uint32_t s) {
    const Body& b = bodies_[s];
    if ((b.layerBit & layerMask) != 0 && overlapsSphere(b, q)) out.push_back(b.id);
    return false;
  };
  forEachCandidate(false, box, collect);
  forEachCandidate(true, box, collect);
  std::sort(out.begin(), out.end());
}

}  // namespace fontanal::engine::physics
