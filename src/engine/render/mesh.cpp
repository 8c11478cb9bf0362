/*
 * Checks and derives the data of a mesh whose fields are edited directly. Normals accumulate from
 * the triangles, bounds come from the positions, and version numbers are drawn from one atomic
 * counter, so renderers can spot an edit. Changing positions needs both recalculateNormals() and
 * changed(), as neither calls the other.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>

namespace fontanal::engine {

namespace {
std::uint64_t nextVersion() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}
std::atomic<std::size_t> live{0};
}  // namespace

Mesh::Census::Census() { ++live; }
// Copies count too, since each one is destroyed separately; assignment creates no mesh and leaves
// the count alone.
Mesh::Census::Census(const Census&) { ++live; }
Mesh::Census::~Census() { --live; }
std::size_t Mesh::liveCount() { return live.load(); }

Mesh::Mesh() : version_(nextVersion()) {}
Mesh::Mesh(std::string n) : name(std::move(n)), version_(nextVersion()) {}

Submesh Mesh::submesh(std::size_t i) const {
  // With no submeshes, index 0 or any other gives the whole index list; otherwise an index past
  // the end gives an empty range.
  if (submeshes.empty()) return Submesh{0, static_cast<std::uint32_t>(indices.size())};
  return i < submeshes.size() ? submeshes[i] : Submesh{};
}

bool Mesh::valid() const {
  const std::size_t n = positions.size();
  if (n == 0 || normals.size() != n) return false;
  if (!uvs.empty() && uvs.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (indices.empty() || indices.size() % 3 != 0) return false;
  for (std::uint32_t i : indices)
    if (i >= n) return false;
  // The sum is widened first, so a huge first plus count cannot wrap round in 32 bits and pass.
  for (const Submesh& s : submeshes)
    if (s.count % 3 != 0 || s.first % 3 != 0 || static_cast<std::size_t>(s.first) + s.count > indices.size())
      return false;
  return true;
}

void Mesh::recalculateNormals() {
  normals.assign(positions.size(), Vec3(0));
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // The cross product is left unnormalised: its length is twice the triangle's area, so larger
    // triangles weigh more.
    const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    const float l = glm::length(n);
    // Vertices with no usable triangle point up, avoiding a division by zero.
    n = l > 1e-12f ? n / l : Vec3(0, 1, 0);
  }
}

void Mesh::changed() {
  if (positions.empty()) {
    boundsMin = boundsMax = Vec3(0);
  } else {
    boundsMin = boundsMax = positions.front();
    for (const Vec3& p : positions) {
      boundsMin = glm::min(boundsMin, p);
      boundsMax = glm::max(boundsMax, p);
    }
  }
  version_ = nextVersion();
}

}  // namespace fontanal::engine
