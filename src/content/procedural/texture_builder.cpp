#include "content/procedural/texture_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "content/procedural/value_noise.h"
#include "engine/math.h"

namespace fontanal::content {

using engine::Texture;
using engine::Vec3;

namespace {

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Vec3 rgb(int r, int g, int b) { return Vec3(r, g, b) / 255.0f; }

// Fills every texel from f(u, v) with u, v in [0, 1).
template <class F>
void fill(Texture& t, F&& f) {
  const int size = t.width;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const Vec3 c = f(u, v);
      t.setPixel(x, y, {byte(c.r), byte(c.g), byte(c.b), 255});
    }
}

// One texture per kind, seed and size for the whole process: every scene load
// shares them, and their pixels are made only when something first reads them
// (a renderer, or a test), never in a run that does not draw.
std::shared_ptr<Texture> cached(const char* name, std::uint32_t seed, int size, Texture::Maker make) {
  static std::mutex lock;
  static std::map<std::tuple<std::string, std::uint32_t, int>, std::shared_ptr<Texture>> made;
  size = std::max(size, 4);
  const std::lock_guard<std::mutex> hold(lock);
  auto& slot = made[{name, seed, size}];
  if (!slot) slot = Texture::deferred(name, size, size, std::move(make));
  return slot;
}

}  // namespace

std::shared_ptr<Texture> TextureBuilder::grass(std::uint32_t seed, int size) {
  return cached("grass", seed, size, [seed](Texture& t) {
    const ValueNoise n(seed);
    fill(t, [&](float u, float v) {
      const float broad = n.fbm(u * 4, v * 4, 4, 3);
      const float fine = n.at(u * 32, v * 32, 32);
      Vec3 c = glm::mix(rgb(86, 162, 52), rgb(128, 196, 70), broad);
      // Tufts: a few bright and a few dark flecks, as grass reads from afar.
      if (fine > 0.78f) c = glm::mix(c, rgb(168, 222, 96), (fine - 0.78f) * 3.5f);
      if (fine < 0.18f) c = glm::mix(c, rgb(62, 128, 40), (0.18f - fine) * 3.0f);
      return c;
    });
  });
}

std::shared_ptr<Texture> TextureBuilder::earth(std::uint32_t seed, int size) {
  return cached("earth", seed, size, [seed](Texture& t) {
    const ValueNoise n(seed);
    fill(t, [&](float u, float v) {
      const float broad = n.fbm(u * 4, v * 4, 4, 4);
      Vec3 c = glm::mix(rgb(124, 82, 50), rgb(164, 114, 72), broad);
      // Pebbles: small light cells.
      const ValueNoise::Cell cell = n.cells(u * 12, v * 12, 12);
      const float pick = static_cast<float>(cell.id % 1000) / 1000.0f;
      if (pick > 0.55f && cell.f1 < 0.2f) {
        const float shade = 0.85f + 0.3f * (pick - 0.55f);
        c = glm::mix(c, rgb(186, 152, 112) * shade, std::clamp((0.2f - cell.f1) * 12.0f, 0.0f, 1.0f));
      }
      return c;
    });
  });
}

std::shared_ptr<Texture> TextureBuilder::brick(std::uint32_t seed, int size) {
  return cached("brick", seed, size, [seed](Texture& t) {
    const ValueNoise n(seed);
    fill(t, [&](float u, float v) {
      constexpr int kRows = 4, kCols = 2;
      const float rowF = v * kRows;
      const int row = static_cast<int>(std::floor(rowF));
      const float shift = (row % 2) ? 0.5f : 0.0f;
      const float colF = u * kCols + shift;
      const int col = static_cast<int>(std::floor(colF));
      const float fy = rowF - static_cast<float>(row), fx = colF - static_cast<float>(col);
      const float mortarY = 0.07f, mortarX = 0.035f;
      const float grain = n.fbm(u * 16, v * 16, 16, 2);
      if (fy < mortarY || fx < mortarX) return glm::mix(rgb(214, 204, 184), rgb(236, 228, 210), grain);
      const float tone = n.hash01((col % kCols + kCols) % kCols, row, 5);
      Vec3 c = glm::mix(rgb(176, 72, 48), rgb(212, 104, 66), tone);
      c *= 0.9f + 0.2f * grain;
      // A lit top edge and a shaded lower edge give the courses some relief.
      if (fy > 0.9f) c *= 1.12f;
      if (fy < mortarY + 0.08f) c *= 0.85f;
      if (fx < mortarX + 0.03f) c *= 0.92f;
      return c;
    });
  });
}

std::shared_ptr<Texture> TextureBuilder::stone(std::uint32_t seed, int size) {
  return cached("stone", seed, size, [seed](Texture& t) {
    const ValueNoise n(seed);
    fill(t, [&](float u, float v) {
      const ValueNoise::Cell cell = n.cells(u * 5, v * 5, 5);
      const float edge = cell.f2 - cell.f1;
      const float tone = static_cast<float>(cell.id % 997) / 997.0f;
      const float grain = n.fbm(u * 16, v * 16, 16, 3);
      Vec3 c = glm::mix(rgb(150, 152, 158), rgb(196, 194, 188), tone);
      c *= 0.88f + 0.24f * grain;
      // Domed cobbles: lighter toward the middle, dark joints between.
      c *= 1.06f - 0.25f * std::clamp(cell.f1 * 1.4f, 0.0f, 1.0f);
      if (edge < 0.06f) c = glm::mix(rgb(92, 92, 98), c, edge / 0.06f);
      return c;
    });
  });
}

std::shared_ptr<Texture> TextureBuilder::water(std::uint32_t seed, int size) {
  return cached("water", seed, size, [seed](Texture& t) {
    const ValueNoise n(seed);
    fill(t, [&](float u, float v) {
      const float a = n.fbm(u * 4, v * 4, 4, 4);
      const float b = n.fbm(u * 8 + 3.1f, v * 8 + 1.7f, 8, 3);
      // Thin bright crests where the noise crosses its middle: ripples.
      const float crest = 1.0f - std::clamp(std::abs(b - 0.5f) * 10.0f, 0.0f, 1.0f);
      Vec3 c = glm::mix(rgb(48, 128, 214), rgb(82, 170, 236), a);
      c = glm::mix(c, rgb(196, 234, 255), crest * 0.6f);
      return c;
    });
  });
}

std::shared_ptr<Texture> TextureBuilder::white() {
  auto t = std::make_shared<Texture>("white", 1, 1);
  return t;
}

}  // namespace fontanal::content
