#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace fontanal::engine {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
};

// A perspective camera looking down its local +z, x right, y up.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Vec4 backgroundColor{0.55f, 0.75f, 0.92f, 1.0f};

  // Ray from the near plane through a screen point (pixels, origin bottom-left).
  Ray screenPointToRay(const Vec2& screen) const;
  // Screen position in pixels and depth along the view axis (z).
  Vec3 worldToScreenPoint(const Vec3& world) const;
  // World-to-eye matrix in GL's convention (eye looks down -z).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  float aspect() const;
};

}  // namespace fontanal::engine
