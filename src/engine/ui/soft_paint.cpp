#include "engine/ui/soft_paint.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/glyph_atlas.h"

namespace fontanal::engine::ui {

namespace {

// What a quad samples: RGBA texels, or a glyph atlas's coverage (white with
// the coverage as alpha, as the GL painter uploads it).
struct Source {
  const std::uint8_t* px = nullptr;  // nullptr: the one white texel of solids
  int w = 1, h = 1;
  bool coverage = false, linear = true, repeat = false;
};

int wrapIndex(int i, int n, bool repeat) {
  if (repeat) return ((i % n) + n) % n;
  return std::clamp(i, 0, n - 1);
}

// A texel's four channels, 0..1.
Vec4 texel(const Source& s, int x, int y) {
  if (s.coverage) return {1, 1, 1, s.px[static_cast<std::size_t>(y) * s.w + x] * (1.0f / 255.0f)};
  const std::uint8_t* t = s.px + (static_cast<std::size_t>(y) * s.w + x) * 4;
  return Vec4(t[0], t[1], t[2], t[3]) * (1.0f / 255.0f);
}

// One axis of a texture look-up at a pixel: the two texels and the weight of
// the second (nearest filtering: the same texel twice).
struct Tap {
  int i0 = 0, i1 = 0;
  float f = 0;
};

Tap tapOf(float coord, int n, const Source& s) {
  if (!s.linear) {
    const int i = wrapIndex(static_cast<int>(std::floor(coord * static_cast<float>(n))), n, s.repeat);
    return {i, i, 0};
  }
  const float t = coord * static_cast<float>(n) - 0.5f;
  const float fl = std::floor(t);
  const int i = static_cast<int>(fl);
  return {wrapIndex(i, n, s.repeat), wrapIndex(i + 1, n, s.repeat), t - fl};
}

// How much of a pixel a rounded box of half size b and corner radius r
// covers, from the signed distance to its edge as the GL painter's fragment
// shader measures it; no root needed away from the corners.
float coverage(float px, float py, float bx, float by, float r) {
  const float qx = std::abs(px) - bx + r, qy = std::abs(py) - by + r;
  float d;
  if (qx <= 0 || qy <= 0) {
    d = std::max(qx, qy) - r;
  } else {
    d = std::sqrt(qx * qx + qy * qy) - r;
  }
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// 0..1 to a byte, rounded to the nearest step (inline: this runs for every
// channel of every pixel painted).
std::uint8_t unorm(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

bool paintQuads(const std::vector<UiQuad>& quads, int w, int h, const Vec4& background,
                std::vector<std::uint8_t>& bgra) {
  if (w <= 0 || h <= 0) return false;
  bgra.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  const std::uint8_t clear[4] = {unorm(background.b), unorm(background.g), unorm(background.r), 255};
  for (std::size_t i = 0; i < bgra.size(); i += 4) std::copy(clear, clear + 4, bgra.begin() + static_cast<long>(i));

  std::vector<Tap> columns;
  std::vector<float> localX;
  std::vector<Vec4> between;
  for (const UiQuad& q : quads) {
    Source src;
    const bool glyph = q.kind == UiQuad::Kind::Glyph;
    if (q.kind == UiQuad::Kind::Texture && q.texture) {
      const Texture& t = *q.texture;
      if (!t.ensurePixels() || t.width <= 0 || t.height <= 0 ||
          t.pixels.size() < static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4)
        return false;
      // Drawn smaller than its size, a mipmapped texture is read from its
      // smaller levels, which are the driver's to make.
      const float texelsX = std::abs(q.uv.z - q.uv.x) * static_cast<float>(t.width) / std::max(q.rect.w, 1e-6f);
      const float texelsY = std::abs(q.uv.w - q.uv.y) * static_cast<float>(t.height) / std::max(q.rect.h, 1e-6f);
      if (t.mipmaps && std::max(texelsX, texelsY) > 1.0001f) return false;
      src = {t.pixels.data(),
             t.width,
             t.height,
             false,
             t.filter == Texture::Filter::Linear,
             t.wrap == Texture::Wrap::Repeat};
    } else if (glyph && q.atlas) {
      const GlyphAtlas& a = *q.atlas;
      if (a.width() <= 0 || a.height() <= 0) continue;
      src = {a.pixels().data(), a.width(), a.height(), true, true, false};
    }

    // The quad as the GL painter sends it: solids and textures one pixel
    // larger all round (room for the smoothed edge), their texture
    // coordinates carried on at the same rate.
    const float grow = glyph ? 0.0f : 1.0f;
    const float x0 = q.rect.x - grow, x1 = q.rect.xMax() + grow;
    const float y0 = q.rect.y - grow, y1 = q.rect.yMax() + grow;
    const float du = (q.uv.z - q.uv.x) / std::max(q.rect.w, 1e-6f), dv = (q.uv.w - q.uv.y) / std::max(q.rect.h, 1e-6f);
    const float hw = glyph ? 0.0f : q.rect.w * 0.5f, hh = glyph ? 0.0f : q.rect.h * 0.5f;
    const Vec2 centre = q.rect.center();

    // Pixels whose centres are inside, within the clip's whole pixels.
    const int sx0 = std::clamp(static_cast<int>(std::floor(q.clip.x)), 0, w);
    const int sy0 = std::clamp(static_cast<int>(std::floor(q.clip.y)), 0, h);
    const int sx1 = std::clamp(static_cast<int>(std::ceil(q.clip.xMax())), 0, w);
    const int sy1 = std::clamp(static_cast<int>(std::ceil(q.clip.yMax())), 0, h);
    const int px0 = std::max(sx0, static_cast<int>(std::ceil(x0 - 0.5f)));
    const int px1 = std::min(sx1, static_cast<int>(std::ceil(x1 - 0.5f)));
    const int py0 = std::max(sy0, static_cast<int>(std::ceil(y0 - 0.5f)));
    const int py1 = std::min(sy1, static_cast<int>(std::ceil(y1 - 0.5f)));
    if (px0 >= px1 || py0 >= py1) continue;

    columns.resize(static_cast<std::size_t>(px1 - px0));
    localX.resize(columns.size());
    int first = src.w, last = -1;  // the texel columns the quad reads
    for (int x = px0; x < px1; ++x) {
      const float cx = static_cast<float>(x) + 0.5f;
      localX[static_cast<std::size_t>(x - px0)] = cx - centre.x;
      if (!src.px) continue;
      const Tap t = tapOf(q.uv.x + (cx - q.rect.x) * du, src.w, src);
      columns[static_cast<std::size_t>(x - px0)] = t;
      first = std::min({first, t.i0, t.i1});
      last = std::max({last, t.i0, t.i1});
    }
    for (Tap& t : columns) t.i0 -= first, t.i1 -= first;
    for (int y = py0; y < py1; ++y) {
      const float cy = static_cast<float>(y) + 0.5f;
      const float ly = cy - centre.y;
      if (src.px) {
        // This row's texels filtered between the two texture rows once;
        // each pixel then only mixes two of them.
        const Tap row = tapOf(q.uv.y + (cy - q.rect.y) * dv, src.h, src);
        between.resize(static_cast<std::size_t>(last - first + 1));
        for (int i = first; i <= last; ++i)
          between[static_cast<std::size_t>(i - first)] = glm::mix(texel(src, i, row.i0), texel(src, i, row.i1), row.f);
      }
      std::uint8_t* out = bgra.data() + (static_cast<std::size_t>(h - 1 - y) * w + px0) * 4;
      for (int x = px0; x < px1; ++x, out += 4) {
        Vec4 c = q.color;
        if (src.px) {
          const Tap& col = columns[static_cast<std::size_t>(x - px0)];
          c *= glm::mix(between[static_cast<std::size_t>(col.i0)], between[static_cast<std::size_t>(col.i1)], col.f);
        }
        if (!glyph) c.a *= coverage(localX[static_cast<std::size_t>(x - px0)], ly, hw, hh, q.radius);
        // A fixed-point colour buffer: the source is clamped, then blended
        // (colour by its alpha, alpha over the alpha already there).
        c = glm::clamp(c, Vec4(0), Vec4(1));
        if (c.a <= 0) continue;
        if (c.a >= 1) {
          out[0] = unorm(c.b), out[1] = unorm(c.g), out[2] = unorm(c.r), out[3] = 255;
          continue;
        }
        const float keep = (1.0f - c.a) * (1.0f / 255.0f);
        out[0] = unorm(c.b * c.a + static_cast<float>(out[0]) * keep);
        out[1] = unorm(c.g * c.a + static_cast<float>(out[1]) * keep);
        out[2] = unorm(c.r * c.a + static_cast<float>(out[2]) * keep);
        out[3] = unorm(c.a + static_cast<float>(out[3]) * keep);
      }
    }
  }
  return true;
}

}  // namespace fontanal::engine::ui
