#pragma once
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace fontanal::engine::ui {

// A coloured rectangle, optionally textured, optionally with rounded corners.
class Image : public Graphic {
 public:
  std::shared_ptr<Texture> texture;  // null: plain colour
  Vec4 uvRect{0, 0, 1, 1};           // u0, v0 (lower left), u1, v1 (upper right)
  float cornerRadius = 0;            // canvas units; clamped to half the shorter side
};

}  // namespace fontanal::engine::ui
