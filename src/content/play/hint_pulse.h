#pragma once
#include <memory>

#include "engine/behaviour.h"
#include "engine/render/material.h"

namespace fontanal::content {

// The hint's glow and mark breathe, so they catch the eye without hiding
// the board: the material's alpha swings, and a child named "flecha" bobs.
class HintPulse : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Material> material;  // this object's own copy
  float lowAlpha = 0.25f, highAlpha = 0.6f;
  float hz = 1.6f;

  void update() override;

 private:
  float t_ = 0;
};

}  // namespace fontanal::content
