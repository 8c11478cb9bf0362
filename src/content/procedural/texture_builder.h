#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/texture.h"

namespace fontanal::content {

// The game's surface textures, made from seeded noise: the same seed gives
// the same pixels on every run. All of them tile (repeat without seams) and
// are bright and coarse enough to read on a phone.
class TextureBuilder {
 public:
  static std::shared_ptr<engine::Texture> grass(std::uint32_t seed = 1, int size = 128);
  static std::shared_ptr<engine::Texture> earth(std::uint32_t seed = 2, int size = 128);
  // Courses of bricks with light mortar: 4 courses, 2 bricks each per tile.
  static std::shared_ptr<engine::Texture> brick(std::uint32_t seed = 3, int size = 128);
  // Rounded cobbles with dark joints.
  static std::shared_ptr<engine::Texture> stone(std::uint32_t seed = 4, int size = 128);
  // Rippled blue, meant to be scrolled.
  static std::shared_ptr<engine::Texture> water(std::uint32_t seed = 5, int size = 128);
  // 1x1 white, for materials that want a texture slot but a plain colour.
  static std::shared_ptr<engine::Texture> white();
};

}  // namespace fontanal::content
