#include "content/play/movable_marks.h"

#include <algorithm>
#include <memory>

#include "content/procedural/mesh_builder.h"
#include "core/geometry.h"
#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace fontanal::content {

using namespace engine;

namespace {

constexpr const char* kGrips = "asas";

// Four L-shaped corners in the piece's local units (the top face spans
// +-0.95), clear of the middles of the sides where water enters and leaves.
std::shared_ptr<Mesh> gripMesh() {
  static std::shared_ptr<Mesh> m = [] {
    MeshBuilder b("asas");
    const Vec3 up(0, 1, 0);
    constexpr float o = 0.95f, arm = 0.46f, w = 0.15f;
    auto rect = [&](float x0, float z0, float x1, float z1) {
      b.quad(b.vertex(Vec3(x0, 0, z0), up), b.vertex(Vec3(x1, 0, z0), up), b.vertex(Vec3(x1, 0, z1), up),
             b.vertex(Vec3(x0, 0, z1), up), up);
    };
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        rect(std::min(sx * o, sx * (o - arm)), std::min(sz * o, sz * (o - w)), std::max(sx * o, sx * (o - arm)),
             std::max(sz * o, sz * (o - w)));
        rect(std::min(sx * o, sx * (o - w)), std::min(sz * o, sz * (o - arm)), std::max(sx * o, sx * (o - w)),
             std::max(sz * o, sz * (o - arm)));
      }
    return b.build();
  }();
  return m;
}

std::shared_ptr<Material> gripMaterial() {
  static std::shared_ptr<Material> m = [] {
    auto g = std::make_shared<Material>("asas", Vec4(1.0f, 0.74f, 0.16f, 1));
    g->unlit = true;
    g->doubleSided = true;
    return g;
  }();
  return m;
}

bool movable(const GameObject& piece) {
  for (Transform* c : piece.transform()->children())
    if (c->gameObject()->layer() == layers::kBloque) return true;
  return false;
}

}  // namespace

void MovableMarks::update() {
  // A full board holds thousands of objects: search again only when one came,
  // went active or inactive, or changed its tag, or a piece is still waiting.
  const std::uint64_t stamp = engine().objectsStamp();
  if (stamp == searched_ && !waiting_) return;
  searched_ = stamp;
  waiting_ = false;
  // Forget pieces that have gone, so a new one is never taken for an old one.
  std::erase_if(seen_, [](const auto& e) { return !e.first || e.first->destroyRequested(); });
  // Pieces come in creation order, the order they were first seen in, so the
  // search for each starts after the last one found.
  std::size_t from = 0;
  for (GameObject* g : engine().findObjectsWithTag("Pieza")) {
    if (g->destroyRequested()) continue;
    const auto is = [g](const auto& e) { return e.first.get() == g; };
    const auto start = seen_.begin() + static_cast<std::ptrdiff_t>(std::min(from, seen_.size()));
    auto it = std::find_if(start, seen_.end(), is);
    if (it == seen_.end()) {
      it = std::find_if(seen_.begin(), start, is);
      if (it == start) it = seen_.end();
    }
    if (it == seen_.end()) {
      seen_.emplace_back(g, 0);
      from = seen_.size();
      waiting_ = true;
      continue;
    }
    from = static_cast<std::size_t>(it - seen_.begin()) + 1;
    if (it->second >= 2) continue;  // looked at already
    if (++it->second < 2) {
      waiting_ = true;
      continue;
    }
    if (g->transform()->find(kGrips) || !movable(*g)) continue;
    GameObject* grips = engine().createObject(kGrips, g->transform());
    grips->setLayer(layers::kIgnoreRaycast);
    // Just over the top face of the body (root scale 10, body half height).
    grips->transform()->setLocalPosition(Vec3(0, geometry::kBodyHeight / 20.0f + 0.012f, 0));
    grips->transform()->setLocalScale(Vec3(1));
    grips->addComponent<MeshRenderer>(gripMesh(), gripMaterial())->castShadows = false;
    ++marked_;
  }
}

}  // namespace fontanal::content
