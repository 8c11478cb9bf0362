#include "engine/backend_sdl/ui_gl.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <iostream>

#include "engine/backend_sdl/gl_renderer.h"
#include "engine/engine.h"
#include "engine/render/texture.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/soft_paint.h"
#include "engine/ui/ui_system.h"

namespace fontanal::engine {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;  // half width, half height, corner radius
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One fragment shader for every kind of quad, with nothing to branch on (a
// software rasteriser runs both sides of a per-pixel branch for every
// pixel): solids read the one white texel, glyphs an atlas of white texels
// whose alpha is the coverage, and a glyph's shape is so large that the
// rounded-box edge leaves it whole. One program and one texture format make
// one pipeline state for the whole UI, which a software rasteriser compiles
// once, before the first frame, instead of once per kind. No discard: with
// this blending an alpha of 0 leaves the pixel as it was anyway.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
uniform sampler2D uTex;
out vec4 frag;
// Distance to a rounded box of half size b and corner radius r (negative inside).
float roundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  vec4 c = vColor * texture(uTex, vUv);
  c.a *= clamp(0.5 - roundBox(vLocal, vShape.xy, vShape.z), 0.0, 1.0);
  frag = c;
}
)";

// A glyph's half size: far beyond any screen, so its edge factor is exactly 1.
constexpr float kGlyphShape = 1e6f;

constexpr int kFloatsPerVertex = 13;  // pos 2, uv 2, colour 4, local 2, shape 3

// Sampler state of the bound texture for glyph atlases.
void setAtlasSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

UiGl::~UiGl() {
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
  if (white_) glDeleteTextures(1, &white_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiGl::init(std::string& why) {
  if (ready_) return true;
  if (!shader_.build(kVertex, kFragment, why)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  auto attr = [&](GLuint loc, GLint n, int offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset) * sizeof(float)));
  };
  attr(0, 2, 0);
  attr(1, 2, 2);
  attr(2, 4, 4);
  attr(3, 2, 8);
  attr(4, 3, 10);
  glBindVertexArray(0);

  // Nearest, not the glyphs' filtering, though one texel samples the same
  // either way: a software rasteriser bakes the sampler into the fragment
  // code, and solids, most of the UI's pixels, then skip the filter's four
  // taps on every frame. That costs one more compiled variant, once, at the
  // second frame (the first is painted on the CPU).
  white_ = newWhiteTexel();
  ready_ = true;
  return true;
}

UiGl::Bound UiGl::textureOf(const ui::UiQuad& q) {
  const void* key = nullptr;
  std::uint64_t version = 0;
  if (q.kind == ui::UiQuad::Kind::Texture && q.texture) {
    key = q.texture;
    version = q.texture->version();
  } else if (q.kind == ui::UiQuad::Kind::Glyph && q.atlas) {
    key = q.atlas;
    version = q.atlas->version();
  } else {
    return {white_};
  }
  GpuTexture& t = textures_[key];
  t.used = frame_;
  if (q.kind == ui::UiQuad::Kind::Glyph) {
    if (!t.id || t.version != version) uploadAtlas(*q.atlas, t);
    return {t.id,
            static_cast<float>(q.atlas->width()),
            static_cast<float>(q.atlas->height()),
            static_cast<float>(t.x0),
            static_cast<float>(t.y0),
            static_cast<float>(t.w),
            static_cast<float>(t.h)};
  }
  if (t.id && t.version == version) return {t.id};
  // New, or edited since (versions are unique, so an address reused by a
  // new texture never matches a stale copy).
  if (!t.id) glGenTextures(1, &t.id);
  t.version = version;
  glBindTexture(GL_TEXTURE_2D, t.id);
  const Texture& tex = *q.texture;
  tex.ensurePixels();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width, tex.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.pixels.data());
  const bool linear = tex.filter == Texture::Filter::Linear;
  if (tex.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(
      GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
      tex.mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = tex.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return {t.id};
}

void UiGl::uploadAtlas(const ui::GlyphAtlas& atlas, GpuTexture& t) {
  using Box = ui::GlyphAtlas::Box;
  // White with the coverage as alpha: the images' format, so glyphs share
  // their pipeline state. Only the box the glyphs drawn so far lie in is
  // copied (a big title's sheet is mostly empty); the box holds a zero texel
  // on each side, so sampling clamped at its edge matches the whole sheet.
  auto put = [&](const Box& b, bool whole) {
    const int bw = b.x1 - b.x0, bh = b.y1 - b.y0;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh) * 4, 255);
    const auto cover = atlas.pixels();
    for (int y = 0; y < bh; ++y) {
      const std::uint8_t* src = &cover[static_cast<std::size_t>(b.y0 + y) * static_cast<std::size_t>(atlas.width()) +
                                       static_cast<std::size_t>(b.x0)];
      std::uint8_t* dst = &rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(bw) * 4];
      for (int x = 0; x < bw; ++x) dst[x * 4 + 3] = src[x];
    }
    if (whole)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bw, bh, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    else
      glTexSubImage2D(GL_TEXTURE_2D, 0, b.x0 - t.x0, b.y0 - t.y0, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  };
  const Box have{t.x0, t.y0, t.x0 + t.w, t.y0 + t.h};
  const Box& ink = atlas.inked();
  const bool fresh = !t.id;
  if (fresh) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  if (fresh || !have.contains(ink)) {
    // A new copy around the glyphs, rounded out so more glyphs nearby land
    // inside it and need only a partial update. Its sides are powers of two
    // like the sheet's and the white texel's: a software rasteriser keys its
    // compiled sampling code on that too.
    constexpr int kStep = 64;
    const Box want = ink.empty() ? Box{0, 0, 1, 1} : ink;
    auto span = [](int lo, int hi, int size, int& x0, int& w) {
      const int from = lo / kStep * kStep;
      w = std::min(size, static_cast<int>(std::bit_ceil(static_cast<unsigned>(hi - from))));
      x0 = std::min(from, size - w);  // the sheet's side is a power of two too, so it holds the span
    };
    span(want.x0, want.x1, atlas.width(), t.x0, t.w);
    span(want.y0, want.y1, atlas.height(), t.y0, t.h);
    const Box r{t.x0, t.y0, t.x0 + t.w, t.y0 + t.h};
    put(r, true);
    if (fresh) setAtlasSampling();
  } else if (const Box changed = atlas.changedSince(t.version) & have; !changed.empty()) {
    put(changed, false);
  }
  t.version = atlas.version();
}

void UiGl::evict() {
  // Copies not drawn for a few seconds go; a texture drawn again is uploaded again.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.used > 300) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void UiGl::draw(const std::vector<ui::UiQuad>& quads, int w, int h) {
  ++frame_;
  if (quads.empty() || w <= 0 || h <= 0) return;
  if (!ready_) {
    if (failed_) return;
    std::string why;
    if (!init(why)) {
      failed_ = true;
      std::cerr << "ui: " << why << "\n";
      return;
    }
  }

  // Vertices of every quad; solid and textured quads grow by a pixel so the
  // smoothed edge has room.
  glActiveTexture(GL_TEXTURE0);  // textures are made and updated on the unit they are drawn from
  verts_.clear();
  verts_.reserve(quads.size() * 4 * kFloatsPerVertex);
  quadTexture_.clear();
  for (const ui::UiQuad& q : quads) {
    const Bound tex = textureOf(q);
    quadTexture_.push_back(tex.id);
    const bool glyph = q.kind == ui::UiQuad::Kind::Glyph;
    const float grow = glyph ? 0.0f : 1.0f;
    const float hw = glyph ? kGlyphShape : q.rect.w * 0.5f, hh = glyph ? kGlyphShape : q.rect.h * 0.5f;
    const float du = (q.uv.z - q.uv.x) / std::max(q.rect.w, 1e-6f) * grow;
    const float dv = (q.uv.w - q.uv.y) / std::max(q.rect.h, 1e-6f) * grow;
    const float xs[2] = {q.rect.x - grow, q.rect.xMax() + grow};
    const float ys[2] = {q.rect.y - grow, q.rect.yMax() + grow};
    float us[2] = {q.uv.x - du, q.uv.z + du};
    float vs[2] = {q.uv.y - dv, q.uv.w + dv};
    if (glyph)  // into the part of the sheet the copy holds
      for (int i = 0; i < 2; ++i) {
        us[i] = (us[i] * tex.sheetW - tex.x0) / tex.w;
        vs[i] = (vs[i] * tex.sheetH - tex.y0) / tex.h;
      }
    const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (auto& c : corner) {
      const float x = xs[c[0]], y = ys[c[1]];
      const float v[kFloatsPerVertex] = {x,
                                         y,
                                         us[c[0]],
                                         vs[c[1]],
                                         q.color.r,
                                         q.color.g,
                                         q.color.b,
                                         q.color.a,
                                         x - q.rect.center().x,
                                         y - q.rect.center().y,
                                         hw,
                                         hh,
                                         q.radius};
      verts_.insert(verts_.end(), v, v + kFloatsPerVertex);
    }
  }

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)), verts_.data(), GL_STREAM_DRAW);
  if (indexQuads_ < quads.size()) {
    indexQuads_ = std::max<std::size_t>(quads.size(), indexQuads_ * 2);
    std::vector<std::uint32_t> idx;
    idx.reserve(indexQuads_ * 6);
    for (std::uint32_t i = 0; i < indexQuads_; ++i)
      for (std::uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) idx.push_back(i * 4 + k);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  }

  shader_.use();
  glUniform2f(shader_.uniform("uScreen"), static_cast<float>(w), static_cast<float>(h));
  glUniform1i(shader_.uniform("uTex"), 0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);

  auto scissorOf = [&](const ui::Rect& c) {
    const int x0 = std::clamp(static_cast<int>(std::floor(c.x)), 0, w);
    const int y0 = std::clamp(static_cast<int>(std::floor(c.y)), 0, h);
    const int x1 = std::clamp(static_cast<int>(std::ceil(c.xMax())), 0, w);
    const int y1 = std::clamp(static_cast<int>(std::ceil(c.yMax())), 0, h);
    return std::array<int, 4>{x0, y0, x1 - x0, y1 - y0};
  };
  std::size_t first = 0;
  while (first < quads.size()) {
    const unsigned tex = quadTexture_[first];
    const auto clip = scissorOf(quads[first].clip);
    std::size_t end = first + 1;
    while (end < quads.size() && quadTexture_[end] == tex && scissorOf(quads[end].clip) == clip) ++end;
    if (clip[2] > 0 && clip[3] > 0) {
      glBindTexture(GL_TEXTURE_2D, tex);
      glScissor(clip[0], clip[1], clip[2], clip[3]);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(first * 6 * sizeof(std::uint32_t)));
    }
    first = end;
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  if (frame_ % 60 == 0) evict();
}

void installUiOverlay(GlRenderer& renderer, Engine& engine) {
  auto painter = std::make_shared<UiGl>();
  Engine* e = &engine;
  auto quadsFor = [e](int w, int h) {
    std::vector<ui::UiQuad> quads = ui::buildDrawList(*e);
    // The UI is laid out in the engine's screen pixels; a drawable of another
    // size (high-DPI) gets the same picture scaled.
    const float sx = e->screenWidth() > 0 ? static_cast<float>(w) / static_cast<float>(e->screenWidth()) : 1.0f;
    const float sy = e->screenHeight() > 0 ? static_cast<float>(h) / static_cast<float>(e->screenHeight()) : 1.0f;
    if (sx != 1.0f || sy != 1.0f)
      for (ui::UiQuad& q : quads) {
        q.rect = {q.rect.x * sx, q.rect.y * sy, q.rect.w * sx, q.rect.h * sy};
        q.clip = {q.clip.x * sx, q.clip.y * sy, q.clip.w * sx, q.clip.h * sy};
        q.radius *= std::min(sx, sy);
      }
    return quads;
  };
  renderer.drawOverlay = [painter, quadsFor](int w, int h) { painter->draw(quadsFor(w, h), w, h); };
  renderer.paintOverlay = [quadsFor](int w, int h, const Vec4& background, std::vector<std::uint8_t>& bgra) {
    return ui::paintQuads(quadsFor(w, h), w, h, background, bgra);
  };
}

}  // namespace fontanal::engine
