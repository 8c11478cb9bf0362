#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace fontanal::engine {

// Sunlight: parallel rays along the transform's forward, plus the ambient
// light of the whole scene. The first live one lights the scene.
class DirectionalLight : public Component {
 public:
  Vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  Vec3 ambientColor{0.45f, 0.5f, 0.58f};  // from the sky; the ground side gets a darker share
  float shadowStrength = 0.65f;           // 0 no shadows, 1 shadowed parts get ambient only
  bool shadows = true;
  float shadowSoftness = 0.35f;  // world units over which a shadow's edge fades

  // Direction the light travels, world space, unit length.
  Vec3 direction() const;
};

}  // namespace fontanal::engine
