#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fontanal::engine {

// RGBA8 pixels, row 0 at the bottom (as GL and uv v = 0 expect). Plain data:
// edit the fields, then call changed() so the GPU copy is refreshed.
//
// A texture may be made deferred: its size and name are set at once, its
// pixels by a maker when they are first read (a renderer drawing it, pixel
// access). A run that never draws, as a headless proof, never pays for them.
class Texture {
 public:
  using Maker = std::function<void(Texture&)>;

  enum class Wrap { Repeat, Clamp };
  enum class Filter { Nearest, Linear };

  Texture();
  // A w x h texture filled with one colour.
  Texture(std::string name, int w, int h, std::array<std::uint8_t, 4> fill = {255, 255, 255, 255});

  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes; call ensurePixels() first on a deferred one
  Wrap wrap = Wrap::Repeat;
  Filter filter = Filter::Linear;
  bool mipmaps = true;

  // A w x h texture whose pixels `make` fills when they are first needed
  // (it gets the texture with its size set and its pixels allocated).
  static std::shared_ptr<Texture> deferred(std::string name, int w, int h, Maker make);
  // Runs a pending maker; true when the pixels are there now.
  bool ensurePixels() const;
  bool deferredPending() const { return static_cast<bool>(maker_); }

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
  // Pending maker of a deferred texture; mutable because reading the pixels
  // is what makes them.
  mutable Maker maker_;
};

}  // namespace fontanal::engine
