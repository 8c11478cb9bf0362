#pragma once
// The collision world's broadphase: a sparse uniform grid of 20-unit cells.
// Each cell lists the items (collider slots) whose bounding box touches it;
// cells live in an open-addressing hash of their integer coordinates, and
// while the used cells span a small block (a board does), in a flat index
// over that block too, which a look-up reads without hashing.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/shapes.h"

namespace fontanal::engine::physics {

struct CellRange {
  glm::ivec3 lo{0};
  glm::ivec3 hi{-1};
  bool operator==(const CellRange&) const = default;
  std::int64_t count() const {
    const glm::ivec3 n = hi - lo + 1;
    if (n.x <= 0 || n.y <= 0 || n.z <= 0) return 0;
    return std::int64_t(n.x) * n.y * n.z;
  }
};

class CellGrid {
 public:
  static constexpr float kCellSize = 20.0f;
  // Where the cell faces sit. Board cells are centred on multiples of 20, so
  // faces at multiples of 20 would cut every piece in four, and faces at
  // +-10 run along the edges of every 20-wide floor and drop surface, which
  // then land in nine cells. A quarter of the way between measured best.
  static constexpr float kOrigin = -5.0f;
  // Coordinates are clamped to this so any position packs into a key;
  // 2^20 cells of 20 units is far beyond any scene.
  static constexpr int kMaxCoord = (1 << 20) - 1;

  static int cellCoord(float x);
  static CellRange rangeOf(const Aabb& box);
  // World-space bounds of a cell range.
  static glm::dvec3 cellLow(glm::ivec3 c);

  void insert(std::uint32_t item, const CellRange& r);
  // Erase stamps each cell it takes the item out of (stamps only grow), so
  // a cell tells when something last left it; see newest().
  void erase(std::uint32_t item, const CellRange& r, std::uint64_t stamp);
  // From the cells of `from` to those of `to`: erase (with the stamp) from
  // the cells only `from` has, insert into those only `to` has.
  void move(std::uint32_t item, const CellRange& from, const CellRange& to, std::uint64_t stamp);
  // The latest of the cells' leave stamps and of itemStamp(item) over the
  // items listed in the range: unchanged means nothing came, went or changed.
  template <class F>
  std::uint64_t newest(const CellRange& r, F&& itemStamp) const {
    std::uint64_t n = 0;
    for (int z = r.lo.z; z <= r.hi.z; ++z)
      for (int y = r.lo.y; y <= r.hi.y; ++y)
        for (int x = r.lo.x; x <= r.hi.x; ++x) {
          const int i = lookup({x, y, z});
          if (i < 0) continue;
          n = std::max(n, stamps_[std::size_t(i)]);
          for (std::uint32_t item : cells_[std::size_t(i)]) n = std::max(n, itemStamp(item));
        }
    return n;
  }
  // The items in a cell, or nullptr when nothing was ever put there.
  const std::vector<std::uint32_t>* find(glm::ivec3 c) const {
    const int i = lookup(c);
    return i < 0 ? nullptr : &cells_[std::size_t(i)];
  }
  // Smallest range holding every cell ever used (it does not shrink).
  const CellRange& bounds() const { return bounds_; }
  bool empty() const { return cells_.empty(); }

 private:
  static std::uint64_t key(glm::ivec3 c);
  // Index into cells_, -1 when absent.
  int lookup(glm::ivec3 c) const {
    if (!flat_.empty()) {
      // Every cell ever used lies in bounds_, so one outside is absent.
      const glm::ivec3 d = c - bounds_.lo;
      if ((d.x | d.y | d.z) < 0 || c.x > bounds_.hi.x || c.y > bounds_.hi.y || c.z > bounds_.hi.z) return -1;
      return flat_[std::size_t((d.z * flatSize_.y + d.y) * flatSize_.x + d.x)];
    }
    return hashLookup(c);
  }
  int hashLookup(glm::ivec3 c) const;
  std::uint32_t findOrAdd(glm::ivec3 c);
  void rehash(std::size_t capacity);
  void rebuildFlat();

  static constexpr std::uint64_t kEmptyKey = ~0ull;
  // Largest block of cells the flat index covers (4 bytes a cell).
  static constexpr std::int64_t kMaxFlatCells = 1 << 15;
  std::vector<std::uint64_t> keys_;  // capacity a power of two, linear probing
  std::vector<std::uint32_t> index_;
  std::vector<std::vector<std::uint32_t>> cells_;
  std::vector<std::uint64_t> stamps_;  // by cell, beside cells_
  std::vector<glm::ivec3> coords_;     // by cell, beside cells_
  CellRange bounds_;
  // Cell index (or -1) by position in bounds_, x fastest; empty while bounds_
  // spans more than kMaxFlatCells.
  std::vector<std::int32_t> flat_;
  glm::ivec3 flatSize_{0};
};

}  // namespace fontanal::engine::physics
