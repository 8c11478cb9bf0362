#pragma once
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace fontanal::engine {

// Draws a mesh with its object's world transform. Submesh i uses material i
// (the last material when there are fewer). Shown only while live: enabled
// and its object active in hierarchy.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh_(std::move(m)) {
    if (mat) materials_.push_back(std::move(mat));
  }

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

  // The first material, null when there is none.
  Material* material() const { return materials_.empty() ? nullptr : materials_.front().get(); }
  const std::shared_ptr<Material>& sharedMaterial() const;
  // Replaces the first material (or adds it).
  void setMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  void setMaterials(std::vector<std::shared_ptr<Material>> ms) { materials_ = std::move(ms); }
  // Material that submesh i is drawn with, null when none.
  const Material* materialFor(std::size_t submesh) const;

  bool castShadows = true;
  // World offset added when drawing only: a piece can be shaken for the eye
  // while its colliders, and so its water, stay where they are.
  Vec3 drawOffset{0};
  bool visible() const { return live(); }

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace fontanal::engine
