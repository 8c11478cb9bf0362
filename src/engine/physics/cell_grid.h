#pragma once
// The collision world's broadphase: a sparse uniform grid of 20-unit cells.
// Each cell lists the items (collider slots) whose bounding box touches it;
// cells live in an open-addressing hash of their integer coordinates.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/shapes.h"

namespace fontanal::engine::physics {

struct CellRange {
  glm::ivec3 lo{0};
  glm::ivec3 hi{-1};
  bool operator==(const CellRange&) const = default;
  std::int64_t count() const;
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
  void erase(std::uint32_t item, const CellRange& r);
  // Change stamps: touch() marks every cell of a range changed at `stamp`
  // (stamps only grow); newest() is the latest stamp in a range, 0 for cells
  // never touched. A range whose newest stamp stayed the same saw no change.
  void touch(const CellRange& r, std::uint64_t stamp);
  std::uint64_t newest(const CellRange& r) const;
  // The items in a cell, or nullptr when nothing was ever put there.
  const std::vector<std::uint32_t>* find(glm::ivec3 c) const;
  // Smallest range holding every cell ever used (it does not shrink).
  const CellRange& bounds() const { return bounds_; }
  bool empty() const { return cells_.empty(); }

 private:
  static std::uint64_t key(glm::ivec3 c);
  int lookup(glm::ivec3 c) const;  // index into cells_, -1 when absent
  std::uint32_t findOrAdd(glm::ivec3 c);
  void rehash(std::size_t capacity);

  static constexpr std::uint64_t kEmptyKey = ~0ull;
  std::vector<std::uint64_t> keys_;  // capacity a power of two, linear probing
  std::vector<std::uint32_t> index_;
  std::vector<std::vector<std::uint32_t>> cells_;
  std::vector<std::uint64_t> stamps_;  // by cell, beside cells_
  CellRange bounds_;
};

}  // namespace fontanal::engine::physics
