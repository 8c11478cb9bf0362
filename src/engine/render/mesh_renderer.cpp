/*
 * Picks the materials of a mesh renderer, coping with an empty list and with fewer materials than
 * submeshes.
 */
#include "engine/render/mesh_renderer.h"

namespace fontanal::engine {

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  // A lasting null pointer, so the returned reference stays valid without materials.
  static const std::shared_ptr<Material> none;
  return materials_.empty() ? none : materials_.front();
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty())
    materials_.push_back(std::move(m));
  else
    materials_.front() = std::move(m);
}

const Material* MeshRenderer::materialFor(std::size_t submesh) const {
  if (materials_.empty()) return nullptr;
  // With two materials, submesh 5 uses index 1, the last.
  return materials_[submesh < materials_.size() ? submesh : materials_.size() - 1].get();
}

}  // namespace fontanal::engine
