/*
 * Sorts items into the cubic cells their boxes overlap. A cell gets an index on first use, shared
 * by cells_, stamps_ and coords_; an open-addressing hash (keys_, index_) finds it from its
 * coordinates, and flat_ maps the same cells directly while their bounding box is small enough.
 * insert and move add cells as needed, whereas erase empties lists but keeps the cells.
 */
#include "engine/physics/cell_grid.h"

#include <algorithm>
#include <cmath>

namespace fontanal::engine::physics {

int CellGrid::cellCoord(float x) {
  const float v = (x - kOrigin) * (1.0f / kCellSize);
  // Written so that NaN lands on the low edge instead of an undefined cast.
  if (!(v >= float(-kMaxCoord))) return -kMaxCoord;
  // Both limits are tested before the cast, since converting an out-of-range float to int is
  // undefined.
  if (v >= float(kMaxCoord)) return kMaxCoord;
  // floor without a library call (plain x86-64 has no float rounding instruction).
  const int i = int(v);
  // The cast rounds toward zero, so negatives need one less: -2.5 becomes -2, then -3.
  return i - (v < float(i));
}

// Both ends are inclusive.
CellRange CellGrid::rangeOf(const Aabb& b) {
  CellRange r;
  r.lo = {cellCoord(b.lo.x), cellCoord(b.lo.y), cellCoord(b.lo.z)};
  r.hi = {cellCoord(b.hi.x), cellCoord(b.hi.y), cellCoord(b.hi.z)};
  return r;
}

glm::dvec3 CellGrid::cellLow(glm::ivec3 c) { return glm::dvec3(c) * double(kCellSize) + double(kOrigin); }

// Packs 21 bits per axis. The bias makes the lowest coordinate, -kMaxCoord, a 1, so no negative
// reaches the packing.
std::uint64_t CellGrid::key(glm::ivec3 c) {
  const auto bias = [](int v) { return std::uint64_t(std::uint32_t(v + kMaxCoord + 1)) & 0x1fffff; };
  return bias(c.x) | (bias(c.y) << 21) | (bias(c.z) << 42);
}

namespace {
// The mask works as a modulo only for power-of-two tables, which rehash gets by starting at 64 and
// doubling.
std::size_t slotOf(std::uint64_t k, std::size_t mask) {
  k ^= k >> 29;
  k *= 0x9e3779b97f4a7c15ull;
  return std::size_t(k >> 32) & mask;
}
}  // namespace

int CellGrid::hashLookup(glm::ivec3 c) const {
  if (keys_.empty()) return -1;
  const std::uint64_t k = key(c);
  const std::size_t mask = keys_.size() - 1;
  // Linear probing ends at the key or at a free slot, so the table must never be full.
  for (std::size_t i = slotOf(k, mask);; i = (i + 1) & mask) {
    if (keys_[i] == k) return int(index_[i]);
    if (keys_[i] == kEmptyKey) return -1;
  }
}

void CellGrid::rehash(std::size_t capacity) {
  std::vector<std::uint64_t> oldKeys(capacity, kEmptyKey);
  std::vector<std::uint32_t> oldIndex(capacity, 0);
  // After the swaps the members hold the new empty table and the locals the old entries. Keys are
  // distinct, so reinserting needs no equality test.
  oldKeys.swap(keys_);
  oldIndex.swap(index_);
  const std::size_t mask = capacity - 1;
  for (std::size_t j = 0; j < oldKeys.size(); ++j) {
    if (oldKeys[j] == kEmptyKey) continue;
    std::size_t i = slotOf(oldKeys[j], mask);
    while (keys_[i] != kEmptyKey) i = (i + 1) & mask;
    keys_[i] = oldKeys[j];
    index_[i] = oldIndex[j];
  }
}

std::uint32_t CellGrid::findOrAdd(glm::ivec3 c) {
  if (!flat_.empty()) {
    const int known = lookup(c);
    if (known >= 0) return std::uint32_t(known);
  }
  // Keep the table at most half full so probes stay short.
  if ((cells_.size() + 1) * 2 > keys_.size()) rehash(std::max<std::size_t>(64, keys_.size() * 2));
  const std::uint64_t k = key(c);
  const std::size_t mask = keys_.size() - 1;
  std::size_t i = slotOf(k, mask);
  for (; keys_[i] != kEmptyKey; i = (i + 1) & mask)
    if (keys_[i] == k) return index_[i];
  keys_[i] = k;
  const std::uint32_t cell = std::uint32_t(cells_.size());
  index_[i] = cell;
  // May move the whole array: keep cell indices across calls, not references.
  cells_.emplace_back();
  stamps_.push_back(0);
  coords_.push_back(c);
  const CellRange was = bounds_;
  if (cells_.size() == 1) {
    bounds_ = {c, c};
  } else {
    bounds_.lo = glm::min(bounds_.lo, c);
    bounds_.hi = glm::max(bounds_.hi, c);
  }
  // The first cell may equal the bounds' earlier value, so it is tested separately.
  if (!(bounds_ == was) || cells_.size() == 1) {
    rebuildFlat();
  } else if (!flat_.empty()) {
    const glm::ivec3 d = c - bounds_.lo;
    flat_[std::size_t((d.z * flatSize_.y + d.y) * flatSize_.x + d.x)] = std::int32_t(cell);
  }
  return cell;
}

void CellGrid::rebuildFlat() {
  // Cleared before the size test, so an empty flat_ means only the hash is in use.
  flat_.clear();
  if (bounds_.count() > kMaxFlatCells) return;
  flatSize_ = bounds_.hi - bounds_.lo + 1;
  flat_.assign(std::size_t(bounds_.count()), -1);
  for (std::size_t i = 0; i < coords_.size(); ++i) {
    const glm::ivec3 d = coords_[i] - bounds_.lo;
    // x runs fastest, then y, then z: size (4, 3, 2) and offset (1, 2, 1) give (1 * 3 + 2) * 4 + 1
    // = 21.
    flat_[std::size_t((d.z * flatSize_.y + d.y) * flatSize_.x + d.x)] = std::int32_t(i);
  }
}

// Does not look for duplicates; an item inserted twice is listed twice, and erase removes one
// entry per cell.
void CellGrid::insert(std::uint32_t item, const CellRange& r) {
  for (int z = r.lo.z; z <= r.hi.z; ++z)
    for (int y = r.lo.y; y <= r.hi.y; ++y)
      for (int x = r.lo.x; x <= r.hi.x; ++x) cells_[findOrAdd({x, y, z})].push_back(item);
}

namespace {
bool inRange(const CellRange& r, int x, int y, int z) {
  return x >= r.lo.x && x <= r.hi.x && y >= r.lo.y && y <= r.hi.y && z >= r.lo.z && z <= r.hi.z;
}
}  // namespace

// Touches only cells in one range and not the other: from x 0..2 to 1..3 leaves 0 and joins 3.
// Only the cells left are stamped.
void CellGrid::move(std::uint32_t item, const CellRange& from, const CellRange& to, std::uint64_t stamp) {
  for (int z = from.lo.z; z <= from.hi.z; ++z)
    for (int y = from.lo.y; y <= from.hi.y; ++y)
      for (int x = from.lo.x; x <= from.hi.x; ++x)
        if (!inRange(to, x, y, z)) erase(item, {{x, y, z}, {x, y, z}}, stamp);
  for (int z = to.lo.z; z <= to.hi.z; ++z)
    for (int y = to.lo.y; y <= to.hi.y; ++y)
      for (int x = to.lo.x; x <= to.hi.x; ++x)
        if (!inRange(from, x, y, z)) cells_[findOrAdd({x, y, z})].push_back(item);
}

void CellGrid::erase(std::uint32_t item, const CellRange& r, std::uint64_t stamp) {
  for (int z = r.lo.z; z <= r.hi.z; ++z)
    for (int y = r.lo.y; y <= r.hi.y; ++y)
      for (int x = r.lo.x; x <= r.hi.x; ++x) {
        const int i = lookup({x, y, z});
        if (i < 0) continue;
        std::vector<std::uint32_t>& cell = cells_[std::size_t(i)];
        // Stamped even when the item turns out not to be listed.
        stamps_[std::size_t(i)] = stamp;
        auto it = std::find(cell.begin(), cell.end(), item);
        if (it == cell.end()) continue;
        *it = cell.back();
        // The last entry has filled the gap, so erasing is quick but changes the order within the
        // cell.
        cell.pop_back();
      }
}

}  // namespace fontanal::engine::physics
