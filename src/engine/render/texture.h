#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fontanal::engine {

// RGBA8 pixels, row 0 at the bottom (as GL and uv v = 0 expect). Plain data:
// edit the fields, then call changed() so the GPU copy is refreshed.
class Texture {
 public:
  enum class Wrap { Repeat, Clamp };
  enum class Filter { Nearest, Linear };

  Texture();
  // A w x h texture filled with one colour.
  Texture(std::string name, int w, int h, std::array<std::uint8_t, 4> fill = {255, 255, 255, 255});

  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
  Wrap wrap = Wrap::Repeat;
  Filter filter = Filter::Linear;
  bool mipmaps = true;

  // Pixel access; coordinates wrap, so tiling code can read across edges.
  std::array<std::uint8_t, 4> pixel(int x, int y) const;
  void setPixel(int x, int y, std::array<std::uint8_t, 4> rgba);

  // Size and pixel count agree (a renderer draws nothing else).
  bool valid() const;
  // Marks the pixels or flags as edited.
  void changed();
  // Unique across all textures and edits: a renderer's copy is current while
  // its version matches.
  std::uint64_t version() const { return version_; }

 private:
  std::uint64_t version_;
};

}  // namespace fontanal::engine
