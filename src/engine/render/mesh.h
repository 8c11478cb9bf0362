#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace fontanal::engine {

// A range of a mesh's indices drawn with one material.
struct Submesh {
  std::uint32_t first = 0;  // first index
  std::uint32_t count = 0;  // number of indices (a multiple of 3)
};

// Triangles in local space. Plain data: edit the fields, then call changed()
// (bounds are recomputed and the GPU copy refreshed).
// Winding: cross(b - a, c - a) points out of the surface, which is clockwise
// seen from the front in this left-handed world.
class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);

  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;           // one per vertex
  std::vector<Vec2> uvs;               // one per vertex, or empty
  std::vector<Vec4> colors;            // one per vertex, or empty (white)
  std::vector<std::uint32_t> indices;  // triangles
  std::vector<Submesh> submeshes;      // empty: one submesh of every index

  Vec3 boundsMin{0};
  Vec3 boundsMax{0};
  // A stand-in with fewer triangles that a software rasteriser's renderer
  // draws instead (same submeshes, same outline within a pixel or two);
  // null: this mesh. Only for drawing: colliders never see it. Whoever edits
  // this mesh after building it rebuilds or clears the stand-in too.
  std::shared_ptr<const Mesh> light;

  std::size_t submeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
  Submesh submesh(std::size_t i) const;

  // Attribute sizes agree, indices form triangles inside the vertex range and
  // submeshes inside the index range; renderers skip a mesh that is not valid.
  bool valid() const;
  // Smooth normals from the triangles (area weighted).
  void recalculateNormals();
  void changed();
  std::uint64_t version() const { return version_; }
  // Meshes alive in the process: what tests and benchmarks watch for leaks.
  static std::size_t liveCount();

 private:
  struct Census {
    Census();
    Census(const Census&);
    Census& operator=(const Census&) = default;
    ~Census();
  };
  Census census_;
  std::uint64_t version_;
};

}  // namespace fontanal::engine
