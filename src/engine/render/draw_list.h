#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace fontanal::engine {

class Engine;
class Camera;
class MeshRenderer;
class DirectionalLight;

// One submesh to draw this frame, with every value the renderer uses.
struct DrawItem {
  const MeshRenderer* renderer = nullptr;
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;  // keeps it alive for the frame
  std::size_t submesh = 0;
  Mat4 world{1};
  Vec2 uvOffset{0};
  Vec2 uvScale{1};
  bool transparent = false;
  bool castShadows = false;
  Vec3 worldCenter{0};  // centre of the world bounds
  Vec3 worldMin{0}, worldMax{0};
  float viewDepth = 0;  // along the camera's forward, from the camera
};

// What a frame draws, in draw order: opaque items first (near to far, so the
// depth test rejects hidden pixels early), then transparent ones far to near.
struct DrawList {
  std::vector<DrawItem> items;
  std::size_t opaqueCount = 0;
  const Camera* camera = nullptr;
  const DirectionalLight* light = nullptr;  // null: the default light
};

// The draw list of the live mesh renderers of engine.objects(), seen from the
// main camera (objects inactive in hierarchy, disabled renderers and renderers
// without a valid mesh or material are left out).
DrawList collectDrawList(const Engine& engine);
DrawList collectDrawList(const Engine& engine, const Camera* camera);

}  // namespace fontanal::engine
