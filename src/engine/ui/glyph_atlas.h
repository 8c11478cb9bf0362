#pragma once
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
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

  // A rectangle of atlas pixels, [x0, x1) x [y0, y1), rows from the top.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool contains(const Box& b) const { return b.empty() || (b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1); }
    // The smallest box holding both.
    Box operator|(const Box& b) const;
    // Where both overlap (empty when they do not).
    Box operator&(const Box& b) const;
    bool operator==(const Box&) const = default;
  };

  GlyphAtlas(int pixelSize, int width, int height);

  int pixelSize() const { return pixelSize_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Row by row, width() bytes a row. The zeros of the empty sheet are not
  // written: pages no glyph was drawn into cost no memory.
  std::span<const std::uint8_t> pixels() const { return {pixels_.get(), size()}; }
  std::span<std::uint8_t> pixels() { return {pixels_.get(), size()}; }
  // Unique across all atlases: a renderer's copy is current while it matches.
  std::uint64_t version() const { return version_; }

  // The glyph of a code point, or null when this atlas does not hold it.
  const Glyph* glyph(char32_t cp) const;
  void setGlyph(char32_t cp, const Glyph& g);
  // Glyphs were drawn into `where` (their places, padding included): a new
  // version, so renderers upload what changed.
  void drew(const Box& where);

  // Holds every glyph drawn so far, with a zero texel on each side (the
  // places' padding above and left of each glyph, one more row and column
  // past the last), so a copy of only this box sampled with its edge
  // clamped reads what the whole sheet holds around it. Empty before any.
  const Box& inked() const { return inked_; }
  // What changed after the version a copy was made of (the whole sheet for
  // a version older than this atlas).
  Box changedSince(std::uint64_t version) const;

  // The code points an atlas may hold: printable Latin-1 and a few marks.
  static const std::vector<char32_t>& codePoints();
  // Index of a code point in codePoints(), -1 when it is not one of them.
  static int codePointIndex(char32_t cp);

 private:
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::size_t size() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }

  int pixelSize_, width_, height_;
  std::unique_ptr<std::uint8_t[], Free> pixels_;  // calloc'd: zero pages stay unmapped until drawn into
  Box inked_;
  std::uint64_t created_;
  std::vector<std::pair<std::uint64_t, Box>> changes_;  // version made, box changed; one per bake
  std::array<Glyph, 256> latin_{};
  std::vector<std::pair<char32_t, Glyph>> extra_;
  std::uint64_t version_;
};

}  // namespace fontanal::engine::ui
