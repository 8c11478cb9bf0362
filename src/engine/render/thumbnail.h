#pragma once
#include <memory>

#include "engine/math.h"
#include "engine/render/texture.h"

namespace fontanal::engine {

class GameObject;

// How a thumbnail looks at its subject: orthographic, from `eye` (a direction
// from the subject toward the viewer), lit from `light` (toward the light).
struct ThumbnailView {
  Vec3 eye{-0.5f, 1.3f, -0.9f};
  Vec3 light{-0.4f, 1.0f, -0.7f};
  float ambient = 0.5f;
  float margin = 0.06f;  // empty border, as a fraction of the picture
};

// A small picture of everything the mesh renderers under `root` (active in
// hierarchy) draw, made on the CPU so it works headless and needs no GL: the
// triangles are fitted to a size x size square, depth-tested, lit by one
// light (plus ambient), textured (nearest texel) and antialiased by drawing at
// twice the size. Transparent materials blend over what is behind them. The
// background stays transparent. Meant to be made once and kept.
std::shared_ptr<Texture> renderThumbnail(const GameObject& root, int size, const ThumbnailView& view = {});

}  // namespace fontanal::engine
