#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/glyph_atlas.h"
#include "engine/ui/rect.h"

namespace fontanal::engine::ui {

// Where a text sits in its rect.
enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A glyph ready to draw: a rect in pixels and its uvs in an atlas.
struct GlyphQuad {
  Rect rect;
  Vec4 uv;  // u0, v0 (lower left), u1, v1 (upper right)
};

struct TextLayout {
  const GlyphAtlas* atlas = nullptr;  // null: nothing to draw
  std::vector<GlyphQuad> quads;
  Rect bounds;  // union of the glyph rects
  int lines = 0;
};

// A TrueType face with its glyph atlases, one per (rounded) pixel size.
// Texts bake only the glyphs they use, the first time they use them, so the
// first frame pays for the few glyphs it shows, not for every size's whole set.
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Null when the bytes are not a usable font.
  static std::unique_ptr<Font> fromMemory(std::vector<unsigned char> ttf);
  static std::unique_ptr<Font> fromFile(const std::string& path);
  // The game's faces (DejaVu Sans, regular or bold), loaded once per
  // process; null when the font file is missing (texts then draw nothing).
  static Font* builtin(bool bold = false);

  // The atlas a text of this pixel size (em size) draws from, with every
  // glyph it can hold baked. Sizes are rounded to a short ladder, so an
  // animated scale bakes few atlases.
  const GlyphAtlas& atlasFor(float pixelSize);
  static int bakedSizeFor(float pixelSize);

  // Lines split at '\n' and, with wrap, between words that would pass the
  // rect's width; each line aligned in the rect, pen and baselines on whole
  // pixels. UTF-8 in; code points the atlas lacks show as '?'.
  TextLayout layout(std::string_view utf8, float pixelSize, const Rect& box, TextAlign align, bool wrap = false,
                    float lineSpacing = 1.0f);
  // Advance width of one line of text at a pixel size.
  float measure(std::string_view utf8, float pixelSize);

  // Vertical metrics for an em size, in pixels: ascent above the baseline,
  // descent below it (positive), and the gap between lines.
  float ascent(float pixelSize) const;
  float descent(float pixelSize) const;
  float lineHeight(float pixelSize) const;

 private:
  struct Face;
  struct Packer;
  struct Baked {
    std::unique_ptr<GlyphAtlas> atlas;
    std::unique_ptr<Packer> packer;
  };
  Font();
  float kern(char32_t a, char32_t b, float pixelSize) const;
  float advance(const GlyphAtlas& atlas, char32_t c, float k) const;
  // The atlas of a baked size, made empty on first use.
  Baked& atlasOf(int px);
  // Bakes the glyphs of `text` (all of them when null) the atlas lacks, and '?'.
  const GlyphAtlas& withGlyphs(float pixelSize, const std::u32string* text);
  void bake(Baked& b, std::vector<int> wanted) const;

  std::vector<unsigned char> data_;
  std::unique_ptr<Face> face_;
  std::map<int, Baked> atlases_;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view s);

}  // namespace fontanal::engine::ui
