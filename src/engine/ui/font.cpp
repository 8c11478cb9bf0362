#include "engine/ui/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace fontanal::engine::ui {

namespace {
// Empty texels left of and above each glyph's place (the packer puts the
// padding there): linear sampling at a glyph's edge reads zeros, not a neighbour.
constexpr int kPadding = 1;
}  // namespace

struct Font::Face {
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
};

Font::Font() : face_(std::make_unique<Face>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::fromMemory(std::vector<unsigned char> ttf) {
  if (ttf.size() < 12) return nullptr;
  std::unique_ptr<Font> f(new Font());
  f->data_ = std::move(ttf);
  const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f->face_->info, f->data_.data(), offset)) return nullptr;
  stbtt_GetFontVMetrics(&f->face_->info, &f->face_->ascent, &f->face_->descent, &f->face_->lineGap);
  return f;
}

std::unique_ptr<Font> Font::fromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromMemory(std::move(bytes));
}

Font* Font::builtin(bool bold) {
  static std::unique_ptr<Font> faces[2];
  static bool tried[2] = {false, false};
  const int i = bold ? 1 : 0;
  if (!tried[i]) {
    tried[i] = true;
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/",
                            "/usr/local/share/fonts/"}) {
      faces[i] = fromFile(std::string(dir) + name);
      if (faces[i]) break;
    }
  }
  return faces[i].get();
}

int Font::bakedSizeFor(float pixelSize) {
  if (!(pixelSize > 0)) return 1;
  // Whole pixels up to 24, then steps of about 6 %: a glyph drawn from the
  // nearest baked size is never scaled by more than 3 %.
  if (pixelSize <= 24.0f) return std::max(1, static_cast<int>(std::lround(pixelSize)));
  const float step = std::log(1.06f);
  const float k = std::round(std::log(pixelSize / 24.0f) / step);
  // Bigger texts scale up from the largest baked size rather than bake atlases of many megabytes.
  return std::min(160, static_cast<int>(std::lround(24.0f * std::exp(k * step))));
}

// Where every glyph an atlas may hold goes, packed once for the whole set
// (boxes only, nothing drawn); each glyph is drawn into its place the first
// time a text needs it. The places are those a bake of the whole set would
// give, so the atlas is the same image wherever its glyphs were drawn.
struct Font::Packer {
  std::vector<stbrp_rect> rects;  // by index in GlyphAtlas::codePoints(), padding included
  std::vector<char> tried;        // by the same index
};

Font::Baked& Font::atlasOf(int px) {
  auto it = atlases_.find(px);
  if (it != atlases_.end()) return it->second;
  const auto& cps = GlyphAtlas::codePoints();
  std::vector<int> cpInts(cps.begin(), cps.end());
  auto pk = std::make_unique<Packer>();
  pk->rects.resize(cps.size());
  pk->tried.assign(cps.size(), 0);
  // Start from a modest estimate of the glyphs' area (most are narrower and
  // shorter than an em) and double until they fit.
  const float cell = (static_cast<float>(px) * 0.6f + 2.0f) * (static_cast<float>(px) * 0.9f + 2.0f);
  int side = 64;
  while (static_cast<float>(side) * static_cast<float>(side) < cell * static_cast<float>(cps.size()) && side < 4096)
    side *= 2;
  std::vector<stbtt_packedchar> packed(cps.size());
  for (;;) {
    stbtt_pack_context pc;
    bool ok = stbtt_PackBegin(&pc, nullptr, side, side, 0, kPadding, nullptr) != 0;
    if (ok) {
      stbtt_pack_range range{};
      range.font_size = STBTT_POINT_SIZE(static_cast<float>(px));
      range.array_of_unicode_codepoints = cpInts.data();
      range.num_chars = static_cast<int>(cpInts.size());
      range.chardata_for_range = packed.data();
      const int n = stbtt_PackFontRangesGatherRects(&pc, &face_->info, &range, 1, pk->rects.data());
      stbtt_PackFontRangesPackRects(&pc, pk->rects.data(), n);
      stbtt_PackEnd(&pc);
      ok = std::all_of(pk->rects.begin(), pk->rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed != 0; });
    }
    if (ok || side >= 4096) break;
    side *= 2;
  }
  Baked b;
  b.atlas = std::make_unique<GlyphAtlas>(px, side, side);
  b.packer = std::move(pk);
  return atlases_.emplace(px, std::move(b)).first->second;
}

void Font::bake(Baked& b, std::vector<int> wanted) const {
  const auto& cps = GlyphAtlas::codePoints();
  GlyphAtlas& atlas = *b.atlas;
  std::vector<int> cpInts;
  std::vector<stbrp_rect> rects;
  GlyphAtlas::Box drawn;
  for (int i : wanted) {
    // Code points the face lacks stay out: they draw as '?'.
    const char32_t cp = cps[static_cast<std::size_t>(i)];
    if (stbtt_FindGlyphIndex(&face_->info, static_cast<int>(cp)) == 0 && cp != U' ') continue;
    cpInts.push_back(static_cast<int>(cp));
    const stbrp_rect& r = b.packer->rects[static_cast<std::size_t>(i)];
    rects.push_back(r);  // a copy: drawing shrinks it by the padding
    if (r.w > kPadding && r.h > kPadding) drawn = drawn | GlyphAtlas::Box{r.x, r.y, r.x + r.w, r.y + r.h};
  }
  if (cpInts.empty()) return;
  std::vector<stbtt_packedchar> packed(cpInts.size());
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, nullptr, atlas.width(), atlas.height(), 0, kPadding, nullptr)) return;
  pc.pixels = atlas.pixels().data();  // set after PackBegin, which would clear glyphs drawn before
  stbtt_pack_range range{};
  range.font_size = STBTT_POINT_SIZE(static_cast<float>(atlas.pixelSize()));
  range.array_of_unicode_codepoints = cpInts.data();
  range.num_chars = static_cast<int>(cpInts.size());
  range.chardata_for_range = packed.data();
  range.h_oversample = range.v_oversample = 1;
  stbtt_PackFontRangesRenderIntoRects(&pc, &face_->info, &range, 1, rects.data());
  stbtt_PackEnd(&pc);
  const float w = static_cast<float>(atlas.width()), h = static_cast<float>(atlas.height());
  for (std::size_t i = 0; i < cpInts.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    GlyphAtlas::Glyph g;
    g.left = p.xoff;
    g.right = p.xoff2;
    g.top = -p.yoff;
    g.bottom = -p.yoff2;
    g.u0 = p.x0 / w;
    g.u1 = p.x1 / w;
    g.v0 = p.y1 / h;  // lower edge of the quad: the glyph's bottom row
    g.v1 = p.y0 / h;
    g.advance = p.xadvance;
    g.present = true;
    atlas.setGlyph(static_cast<char32_t>(cpInts[i]), g);
  }
  atlas.drew(drawn);
}

const GlyphAtlas& Font::withGlyphs(float pixelSize, const std::u32string* text) {
  Baked& b = atlasOf(bakedSizeFor(pixelSize));
  std::vector<int> wanted;
  auto want = [&](char32_t cp) {
    const int i = GlyphAtlas::codePointIndex(cp);
    if (i < 0 || b.packer->tried[static_cast<std::size_t>(i)]) return;
    b.packer->tried[static_cast<std::size_t>(i)] = 1;  // once in the list
    wanted.push_back(i);
  };
  if (text) {
    for (char32_t c : *text) want(c);
    want(U'?');
  } else {
    for (char32_t c : GlyphAtlas::codePoints()) want(c);
  }
  if (!wanted.empty()) bake(b, std::move(wanted));
  return *b.atlas;
}

const GlyphAtlas& Font::atlasFor(float pixelSize) { return withGlyphs(pixelSize, nullptr); }

float Font::ascent(float pixelSize) const {
  return static_cast<float>(face_->ascent) * stbtt_ScaleForMappingEmToPixels(&face_->info, pixelSize);
}
float Font::descent(float pixelSize) const {
  return -static_cast<float>(face_->descent) * stbtt_ScaleForMappingEmToPixels(&face_->info, pixelSize);
}
float Font::lineHeight(float pixelSize) const {
  return static_cast<float>(face_->ascent - face_->descent + face_->lineGap) *
         stbtt_ScaleForMappingEmToPixels(&face_->info, pixelSize);
}

float Font::kern(char32_t a, char32_t b, float pixelSize) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(a), static_cast<int>(b))) *
         stbtt_ScaleForMappingEmToPixels(&face_->info, pixelSize);
}

float Font::advance(const GlyphAtlas& atlas, char32_t c, float k) const {
  const GlyphAtlas::Glyph* g = atlas.glyph(c);
  if (!g) g = atlas.glyph(U'?');
  return g ? g->advance * k : 0.0f;
}

float Font::measure(std::string_view utf8, float pixelSize) {
  const std::u32string s = decodeUtf8(utf8);
  const GlyphAtlas& atlas = withGlyphs(pixelSize, &s);
  const float k = pixelSize / static_cast<float>(atlas.pixelSize());
  float w = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'\n') break;
    w += advance(atlas, s[i], k);
    if (i + 1 < s.size()) w += kern(s[i], s[i + 1], pixelSize);
  }
  return w;
}

TextLayout Font::layout(std::string_view utf8, float pixelSize, const Rect& box, TextAlign align, bool wrap,
                        float lineSpacing) {
  TextLayout out;
  if (!(pixelSize > 0)) return out;
  const std::u32string text = decodeUtf8(utf8);
  const GlyphAtlas& atlas = withGlyphs(pixelSize, &text);
  out.atlas = &atlas;
  const float k = pixelSize / static_cast<float>(atlas.pixelSize());

  auto width = [&](std::size_t b, std::size_t e) {
    float w = 0;
    for (std::size_t i = b; i < e; ++i) {
      w += advance(atlas, text[i], k);
      if (i + 1 < e) w += kern(text[i], text[i + 1], pixelSize);
    }
    return w;
  };

  // Lines as [begin, end) ranges of code points.
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t b = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\n') continue;
    if (!wrap) {
      lines.emplace_back(b, i);
    } else {
      // Greedy: take words while they fit; a word wider than the box stands alone.
      std::size_t start = b;
      while (start <= i) {
        std::size_t end = start, lastBreak = std::u32string::npos;
        for (std::size_t j = start; j <= i; ++j) {
          if (j == i || text[j] == U' ') {
            if (width(start, j) <= box.w || lastBreak == std::u32string::npos) {
              lastBreak = j;
              if (j == i) break;
            } else {
              break;
            }
          }
        }
        end = lastBreak == std::u32string::npos ? i : lastBreak;
        lines.emplace_back(start, end);
        if (end >= i) break;
        start = end + 1;  // the space that broke the line is not drawn
      }
    }
    b = i + 1;
  }
  out.lines = static_cast<int>(lines.size());

  const float lh = lineHeight(pixelSize) * lineSpacing;
  const float asc = ascent(pixelSize);
  const float blockH = lh * static_cast<float>(lines.size()) - (lh - (asc + descent(pixelSize)));
  const int col = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(align) / 3;  // 0 upper, 1 middle, 2 lower
  float top = box.yMax();
  if (row == 1) top = box.center().y + blockH * 0.5f;
  if (row == 2) top = box.y + blockH;

  bool any = false;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const auto [lb, le] = lines[li];
    const float lw = width(lb, le);
    float pen = box.x;
    if (col == 1) pen = box.x + (box.w - lw) * 0.5f;
    if (col == 2) pen = box.xMax() - lw;
    pen = std::round(pen);
    const float baseline = std::round(top - asc - lh * static_cast<float>(li));
    for (std::size_t i = lb; i < le; ++i) {
      const GlyphAtlas::Glyph* g = atlas.glyph(text[i]);
      if (!g) g = atlas.glyph(U'?');
      if (!g) continue;
      if (g->right > g->left && g->top > g->bottom) {
        GlyphQuad q;
        q.rect = {pen + g->left * k, baseline + g->bottom * k, (g->right - g->left) * k, (g->top - g->bottom) * k};
        q.uv = {g->u0, g->v0, g->u1, g->v1};
        if (!any) {
          out.bounds = q.rect;
          any = true;
        } else {
          out.bounds =
              Rect::fromMinMax(glm::min(out.bounds.min(), q.rect.min()), glm::max(out.bounds.max(), q.rect.max()));
        }
        out.quads.push_back(q);
      }
      pen += g->advance * k;
      if (i + 1 < le) pen += kern(text[i], text[i + 1], pixelSize);
    }
  }
  return out;
}

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    if (i + static_cast<std::size_t>(n) >= s.size()) {  // cut short at the end
      out.push_back(U'\uFFFD');
      break;
    }
    bool ok = true;
    for (int j = 1; j <= n; ++j) {
      const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(j)]);
      if ((d & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(n) + 1;
  }
  return out;
}

}  // namespace fontanal::engine::ui
