#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace fontanal::engine::ui {

// One font size baked into an 8-bit coverage image on the CPU; the renderer
// uploads it as an alpha texture. Row 0 is the top row of the image; uv v
// grows downward with it, and glyph quads carry uvs to match.
class GlyphAtlas {
 public:
  struct Glyph {
    // Quad around the pen at the baseline, in atlas pixels, y up.
    float left = 0, bottom = 0, right = 0, top = 0;
    // Texture coordinates of the quad's lower-left and upper-right corners.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    bool present = false;
  };

  GlyphAtlas(int pixelSize, int width, int height);

  int pixelSize() const { return pixelSize_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  // Unique across all atlases: a renderer's copy is current while it matches.
  std::uint64_t version() const { return version_; }

  // The glyph of a code point, or null when this atlas does not hold it.
  const Glyph* glyph(char32_t cp) const;
  void setGlyph(char32_t cp, const Glyph& g);
  // The pixels changed: a new version, so renderers upload them again.
  void touch();

  // The code points an atlas may hold: printable Latin-1 and a few marks.
  static const std::vector<char32_t>& codePoints();
  // Index of a code point in codePoints(), -1 when it is not one of them.
  static int codePointIndex(char32_t cp);

 private:
  int pixelSize_, width_, height_;
  std::vector<std::uint8_t> pixels_;
  std::array<Glyph, 256> latin_{};
  std::vector<std::pair<char32_t, Glyph>> extra_;
  std::uint64_t version_;
};

}  // namespace fontanal::engine::ui
