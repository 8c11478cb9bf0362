#pragma once
#include <memory>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/render/material.h"

namespace fontanal::content {

// Moves a material's main texture offset every frame: flowing water.
class TextureScroller : public engine::Behaviour {
 public:
  engine::Vec2 speed{0.0f, 0.25f};             // texture repeats per second
  std::shared_ptr<engine::Material> material;  // null: the object's renderer's first material

  void update() override;
};

}  // namespace fontanal::content
