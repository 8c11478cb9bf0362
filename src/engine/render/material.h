#pragma once
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/render/texture.h"

namespace fontanal::engine {

// How a surface looks: base colour times texture, lit by the scene's light.
// Plain values: a renderer reads them afresh every frame, so a behaviour that
// moves mainTextureOffset scrolls the texture at once.
class Material {
 public:
  Material() = default;
  explicit Material(std::string n, const Vec4& c = Vec4(1), std::shared_ptr<Texture> tex = nullptr)
      : name(std::move(n)), color(c), mainTexture(std::move(tex)) {}

  std::string name;
  Vec4 color{1};                         // RGBA 0..1; alpha counts only when transparent
  std::shared_ptr<Texture> mainTexture;  // null: plain colour
  // uv drawn = mesh uv * scale + offset.
  Vec2 mainTextureOffset{0};
  Vec2 mainTextureScale{1};
  bool transparent = false;  // blended, drawn after opaque things, far to near
  bool unlit = false;        // colour as is, no light or shadow (glows, markers)
  Vec3 emission{0};          // added after lighting
  float specular = 0.12f;    // strength of the highlight
  float shininess = 24.0f;
  bool doubleSided = false;  // thin sheets seen from both sides (falling water)
  // False keeps it out of the shadow map (it still receives shadows): water
  // that comes and goes as it runs would otherwise redraw the map each time,
  // for shadows hidden under its own surface.
  bool castShadows = true;

  // A copy that can be changed without touching renderers sharing this one.
  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }
};

}  // namespace fontanal::engine
