/*
 * Draws an object's meshes into a small texture with a software rasteriser. Triangles are gathered
 * from the renderers and projected on the view axes, while their extent is tracked; that extent
 * then gives the scale and centring. Opaque triangles are drawn first to fill the depth buffer,
 * blended ones are tested against it, and the double-size picture is finally averaged down into
 * the texture.
 */
#include "engine/render/thumbnail.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/transform.h"

namespace fontanal::engine {

namespace {

struct Corner {
  // x and y hold world units until the fitting step turns them into pixels; z stays in world
  // units.
  Vec3 screen;  // pixels x, y; depth along the view
  Vec3 normal;  // world
  Vec2 uv;
  Vec4 colour;
};
struct Tri {
  Corner c[3];
  // Not owned: the renderer's material must outlive the drawing.
  const Material* material;
};

Vec4 sample(const Material& m, const Vec2& uv) {
  const Texture* t = m.mainTexture.get();
  // White leaves the other colour factors unchanged. valid() also makes the pixels of a deferred
  // texture.
  if (!t || !t->valid()) return Vec4(1);
  const Vec2 at = uv * m.mainTextureScale + m.mainTextureOffset;
  // floor rather than a plain cast, which rounds toward zero: at width 4, u = -0.1 gives -0.4 and
  // so texel -1, which wraps to 3, instead of 0.
  const int x = static_cast<int>(std::floor(at.x * static_cast<float>(t->width)));
  const int y = static_cast<int>(std::floor(at.y * static_cast<float>(t->height)));
  const auto p = t->pixel(x, y);  // wraps
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

}  // namespace

std::shared_ptr<Texture> renderThumbnail(const GameObject& root, int size, const ThumbnailView& view) {
  size = std::max(1, size);
  const int big = size * 2;  // drawn at twice the size, then averaged down
  // Points from the viewer into the scene, so a larger dot product with f is farther away.
  const Vec3 f = -glm::normalize(view.eye);
  const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), f));
  const Vec3 up = glm::cross(f, right);
  const Vec3 light = glm::normalize(view.light);

  // Every triangle in view space first, to fit the picture to them.
  std::vector<Tri> opaque, blended;
  // Starts inside out, so the first corner sets both limits.
  Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>()) {
    if (!r->visible() || !r->mesh() || !r->mesh()->valid()) continue;
    const Mesh& mesh = *r->mesh();
    const Mat4& w = r->gameObject()->transform()->localToWorldMatrix();
    const glm::mat3 linear(w);
    if (std::fabs(glm::determinant(linear)) < 1e-12f) continue;  // squashed flat: draws nothing
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves a normal's x. The determinant test above keeps the matrix invertible.
    const glm::mat3 normals = glm::transpose(glm::inverse(linear));
    for (std::size_t s = 0; s < mesh.submeshCount(); ++s) {
      const Material* m = r->materialFor(s);
      if (!m) continue;
      const Submesh sm = mesh.submesh(s);
      for (std::uint32_t i = sm.first; i + 3 <= sm.first + sm.count; i += 3) {
        Tri t{};
        t.material = m;
        for (int k = 0; k < 3; ++k) {
          const std::uint32_t v = mesh.indices[i + static_cast<std::uint32_t>(k)];
          const Vec3 p = Vec3(w * Vec4(mesh.positions[v], 1));
          t.c[k].screen = Vec3(glm::dot(p, right), glm::dot(p, up), glm::dot(p, f));
          t.c[k].normal = glm::normalize(normals * mesh.normals[v]);
          t.c[k].uv = mesh.uvs.empty() ? Vec2(0) : mesh.uvs[v];
          t.c[k].colour = mesh.colors.empty() ? Vec4(1) : mesh.colors[v];
          lo = glm::min(lo, Vec2(t.c[k].screen));
          hi = glm::max(hi, Vec2(t.c[k].screen));
        }
        (m->transparent ? blended : opaque).push_back(t);
      }
    }
  }

  auto tex = std::make_shared<Texture>("thumbnail", size, size, std::array<std::uint8_t, 4>{0, 0, 0, 0});
  tex->wrap = Texture::Wrap::Clamp;
  tex->mipmaps = false;
  // Without triangles the limits are still inside out and would give no usable scale.
  if (opaque.empty() && blended.empty()) return tex;

  // The longer side decides, so proportions are kept; the tiny minimum avoids dividing by zero.
  const float span = std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
  // For size 64 and margin 0.06, 128 * 0.88 = 112.64 pixels are filled; a span of 2 units gives
  // 56.32 pixels per unit.
  const float scale = static_cast<float>(big) * (1.0f - 2.0f * view.margin) / span;
  const Vec2 mid = (lo + hi) * 0.5f;
  for (auto* list : {&opaque, &blended})
    for (Tri& t : *list)
      for (Corner& c : t.c) {
        c.screen.x = (c.screen.x - mid.x) * scale + static_cast<float>(big) * 0.5f;
        c.screen.y = (c.screen.y - mid.y) * scale + static_cast<float>(big) * 0.5f;
      }

  std::vector<Vec4> colour(static_cast<std::size_t>(big) * static_cast<std::size_t>(big), Vec4(0));
  std::vector<float> depth(colour.size(), std::numeric_limits<float>::max());

  auto draw = [&](const Tri& t, bool blend) {
    const Vec3 &a = t.c[0].screen, &b = t.c[1].screen, &c = t.c[2].screen;
    // Twice the signed area. Its sign follows the winding, and dividing by it below makes inside
    // weights positive either way, so both sides of a triangle are drawn.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-9f) return;
    // The box is clamped to the picture, which keeps the buffer indices in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(big - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(big - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const Material& m = *t.material;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // Each weight is the share of the area opposite its corner. For corners (0,0), (4,0),
        // (0,4) and pixel 0,0, the centre (0.5, 0.5) gives 12 / 16 = 0.75, then 0.125 and 0.125.
        const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        const float w2 = 1.0f - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * a.z + w1 * b.z + w2 * c.z;
        const std::size_t at =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(big) + static_cast<std::size_t>(x);
        // At equal depth the opaque triangle drawn first stays.
        if (z >= depth[at]) continue;
        const Vec2 uv = w0 * t.c[0].uv + w1 * t.c[1].uv + w2 * t.c[2].uv;
        Vec4 col = m.color * (w0 * t.c[0].colour + w1 * t.c[1].colour + w2 * t.c[2].colour) * sample(m, uv);
        if (!m.unlit) {
          Vec3 n = w0 * t.c[0].normal + w1 * t.c[1].normal + w2 * t.c[2].normal;
          const float len = glm::length(n);
          // Opposing corner normals can cancel out; the surface then faces the viewer.
          n = len > 1e-6f ? n / len : -f;
          if (glm::dot(n, f) > 0) n = -n;  // the side facing the viewer is lit
          // With ambient 0.5 and a dot product of 0.6, this is 0.5 + 0.5 * 0.6 = 0.8; surfaces
          // turned from the light keep the ambient part.
          const float lit = view.ambient + (1.0f - view.ambient) * std::max(0.0f, glm::dot(n, light));
          col = Vec4(Vec3(col) * lit + m.emission, col.a);
        }
        col = glm::clamp(col, Vec4(0), Vec4(1));
        if (blend) {
          const float al = m.transparent ? col.a : 1.0f;
          Vec4& d = colour[at];
          // Depth is not written here, so one blended triangle never hides another.
          d = Vec4(Vec3(col) * al + Vec3(d) * (1.0f - al), al + d.a * (1.0f - al));
        } else {
          colour[at] = Vec4(Vec3(col), 1.0f);
          depth[at] = z;
        }
      }
  };
  // Opaque triangles must come first: their depths reject the blended pixels behind them, and
  // their colours are what the rest blend over.
  for (const Tri& t : opaque) draw(t, false);
  for (const Tri& t : blended) draw(t, true);

  // Averaged down with alpha weights, so edges keep their colour.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Vec3 sum(0);
      float alpha = 0;
      for (int k = 0; k < 4; ++k) {
        // k walks a 2 x 2 block: k / 2 picks the row and k % 2 the column.
        const Vec4& p = colour[static_cast<std::size_t>(2 * y + k / 2) * static_cast<std::size_t>(big) +
                               static_cast<std::size_t>(2 * x + k % 2)];
        // One opaque red sample beside three empty ones stays pure red with alpha 1/4, stored as
        // 64; a plain average would darken it.
        sum += Vec3(p) * p.a;
        alpha += p.a;
      }
      const Vec3 rgb = alpha > 0 ? sum / alpha : Vec3(0);
      auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      tex->setPixel(x, y, {byte(rgb.r), byte(rgb.g), byte(rgb.b), byte(alpha / 4.0f)});
    }
  tex->changed();
  return tex;
}

}  // namespace fontanal::engine
