/*
 * Makes the shared materials and meshes for the coloured water parts and the scenery. Each is
 * built on first request and kept in a static inside its function, so later calls return the same
 * object, and a change made through one pointer shows wherever that object is used. The coloured
 * materials take their hue from waterColour, while fallingWater and endPlane start as clones of
 * the water material. Colour numbers run from 1 to 4 and pass through clampColour before they
 * index a table.
 */
#include "content/templates/palette.h"

#include <array>
#include <cmath>

#include "content/procedural/mesh_builder.h"
#include "content/procedural/texture_builder.h"

namespace fontanal::content {

using namespace engine;

namespace {

// Anything outside 1 to 4 becomes 1, not the nearest valid number: both 0 and 5 give 1.
int clampColour(int c) { return c >= 1 && c <= 4 ? c : 1; }

// Whether (u, v) in [0, 1) lies on colour c's shape, printed 4 x 4 times per tile.
bool onShape(int c, float u, float v) {
  // Finds the place inside one of the 4 x 4 cells, measured from the cell's centre: u = 0.3 gives
  // 1.2, then 0.2, then x = -0.3.
  const float x = std::fmod(u * 4.0f, 1.0f) - 0.5f, y = std::fmod(v * 4.0f, 1.0f) - 0.5f;
  switch (c) {
    case 1:
      return x * x + y * y < 0.06f;  // circle
    case 2:
      // The half width shrinks with height, from about 0.26 at the base (y = -0.22) to 0 at the
      // tip (y = 0.26).
      return y > -0.22f && y < 0.26f && std::fabs(x) < (0.26f - y) * 0.55f;  // triangle
    case 3:
      return std::fabs(x) < 0.2f && std::fabs(y) < 0.2f;  // square
    default:
      // Two diagonal bands, |x - y| and |x + y| below 0.09, with their ends cut off at |x| = 0.27.
      return (std::fabs(x - y) < 0.09f || std::fabs(x + y) < 0.09f) && std::fabs(x) < 0.27f;  // cross
  }
}

std::shared_ptr<Texture> waterTexture(int c) {
  auto base = TextureBuilder::water(5 + static_cast<std::uint32_t>(c), 128);
  // The lambda holds its own copy of the base pointer, because the pixels may be filled after this
  // function has returned.
  return Texture::deferred("water" + std::to_string(c), base->width, base->height, [base, c](Texture& t) {
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) {
        auto p = base->pixel(x, y);
        // Grey the ripple so the material colour gives the hue, then print the shape.
        const int grey = (p[0] + p[1] + p[2]) / 3;
        // The half-pixel offset samples pixel centres, which keeps u and v inside the [0, 1) range
        // onShape expects.
        const float u = (x + 0.5f) / t.width, v = (y + 0.5f) / t.height;
        // Ripples run from 120 up to a cap of 235, so the shape at 255 stays brighter than the
        // water around it: grey 100 gives 170, and grey 240 would also give 240 but is held at
        // 235.
        const std::uint8_t g = static_cast<std::uint8_t>(onShape(c, u, v) ? 255 : std::min(235, 120 + grey / 2));
        t.setPixel(x, y, {g, g, g, 255});
      }
  });
}

template <class F>
std::shared_ptr<Material> cached(std::array<std::shared_ptr<Material>, 5>& slot, int c, F&& make) {
  // Clamped before the lookup, and the clamped number is what make receives, so the k in the
  // lambdas below is in 1 to 4. The slots are indexed by colour directly, which leaves slot 0
  // empty.
  c = clampColour(c);
  if (!slot[c]) slot[c] = make(c);
  return slot[c];
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
std::shared_ptr<Material> once(std::shared_ptr<Material>& m, std::shared_ptr<Material> (*make)()) {
  if (!m) m = make();
  return m;
}

}  // namespace

Vec4 Palette::waterColour(int c) {
  // The two pairs that colour-blind eyes confuse by hue (blue and violet,
  // green and red) are kept apart by lightness: dark blue and light violet,
  // light green and dark red. tools/colour-vision.py --pairs checks them.
  static const Vec4 kColours[5] = {Vec4(1), Vec4(0.12f, 0.36f, 0.92f, 1), Vec4(0.40f, 0.90f, 0.38f, 1),
                                   Vec4(0.82f, 0.58f, 1.0f, 1), Vec4(0.82f, 0.13f, 0.10f, 1)};
  // The white entry at index 0 only fills the gap, since clampColour never returns 0.
  return kColours[clampColour(c)];
}

std::shared_ptr<Material> Palette::water(int c) {
  static std::array<std::shared_ptr<Material>, 5> s;
  return cached(s, c, [](int k) {
    auto m = std::make_shared<Material>("water" + std::to_string(k), waterColour(k), waterTexture(k));
    m->specular = 0.6f;
    m->shininess = 48;
    // A faint glow in the water's own hue: colour 1 gives about (0.02, 0.05, 0.14).
    m->emission = Vec3(waterColour(k)) * 0.15f;
    m->doubleSided = true;  // planes turned over by their inlet stay visible
    // Its shadow would fall under its own surface; as water starts and stops
    // it would only make the shadow map redraw.
    m->castShadows = false;
    return m;
  });
}

std::shared_ptr<Material> Palette::fallingWater(int c) {
  static std::array<std::shared_ptr<Material>, 5> s;
  return cached(s, c, [](int k) {
    // Cloned because water(k) returns the shared material; making that one transparent would
    // change the still water too.
    auto m = water(k)->clone();
    m->name = "falling water" + std::to_string(k);
    m->doubleSided = true;
    m->transparent = true;
    m->color.a = 0.85f;
    return m;
  });
}

std::shared_ptr<Material> Palette::foam(int c) {
  static std::array<std::shared_ptr<Material>, 5> s;
  return cached(s, c, [](int k) {
    // Moves the colour 55% of the way to white: the red of colour 4 becomes about (0.92, 0.61,
    // 0.60).
    auto m = std::make_shared<Material>("foam" + std::to_string(k), glm::mix(waterColour(k), Vec4(1), 0.55f));
    m->emission = Vec3(0.15f);
    m->castShadows = false;  // small and coming and going with the water
    return m;
  });
}

std::shared_ptr<Material> Palette::endPlane(int c) {
  static std::array<std::shared_ptr<Material>, 5> s;
  return cached(s, c, [](int k) {
    auto m = water(k)->clone();
    m->name = "end plane" + std::to_string(k);
    m->doubleSided = true;
    return m;
  });
}

std::shared_ptr<Material> Palette::noEntry(int c) {
  static std::array<std::shared_ptr<Material>, 5> s;
  return cached(s, c, [](int k) {
    auto m = std::make_shared<Material>("no entry" + std::to_string(k), waterColour(k));
    m->unlit = true;
    m->doubleSided = true;
    return m;
  });
}

std::shared_ptr<Material> Palette::ring(int c) {
  static std::array<std::shared_ptr<Material>, 5> s;
  return cached(s, c, [](int k) {
    auto m = std::make_shared<Material>("ring" + std::to_string(k), waterColour(k));
    m->emission = Vec3(waterColour(k)) * 0.3f;
    return m;
  });
}

std::shared_ptr<Material> Palette::symbolFace(int c) {
  static std::array<std::shared_ptr<Material>, 5> s;
  return cached(s, c, [](int k) {
    auto m = std::make_shared<Material>("symbolFace" + std::to_string(k), glm::mix(waterColour(k), Vec4(1), 0.35f));
    m->unlit = true;
    m->doubleSided = true;
    return m;
  });
}

std::shared_ptr<Material> Palette::rim(int c) {
  static std::array<std::shared_ptr<Material>, 5> s;
  return cached(s, c, [](int k) {
    auto m = std::make_shared<Material>("rim" + std::to_string(k), glm::mix(waterColour(k), Vec4(1), 0.15f),
                                        TextureBuilder::stone());
    m->emission = Vec3(waterColour(k)) * 0.2f;
    return m;
  });
}

std::shared_ptr<Material> Palette::symbolEdge() {
  static std::shared_ptr<Material> m;
  return once(m, [] {
    auto e = std::make_shared<Material>("symbolEdge", Vec4(0.08f, 0.1f, 0.16f, 1));
    e->unlit = true;
    e->doubleSided = true;
    return e;
  });
}

std::shared_ptr<Material> Palette::filter() {
  static std::shared_ptr<Material> m;
  return once(m, [] {
    auto f = std::make_shared<Material>("filter", Vec4(0.85f, 0.95f, 1.0f, 0.6f));
    f->transparent = true;
    return f;
  });
}

std::shared_ptr<Material> Palette::grass() {
  static std::shared_ptr<Material> m;
  return once(m, [] { return std::make_shared<Material>("grass", Vec4(1), TextureBuilder::grass()); });
}
std::shared_ptr<Material> Palette::earth() {
  static std::shared_ptr<Material> m;
  return once(m, [] { return std::make_shared<Material>("earth", Vec4(1), TextureBuilder::earth()); });
}
std::shared_ptr<Material> Palette::brick() {
  static std::shared_ptr<Material> m;
  return once(m, [] { return std::make_shared<Material>("brick", Vec4(1), TextureBuilder::brick()); });
}
std::shared_ptr<Material> Palette::stone() {
  static std::shared_ptr<Material> m;
  return once(m, [] { return std::make_shared<Material>("stone", Vec4(1), TextureBuilder::stone()); });
}
std::shared_ptr<Material> Palette::fixedStone() {
  static std::shared_ptr<Material> m;
  return once(m, [] {
    auto f = std::make_shared<Material>("fixed stone", Vec4(0.46f, 0.47f, 0.56f, 1), TextureBuilder::stone(9));
    f->specular = 0.05f;
    return f;
  });
}
std::shared_ptr<Material> Palette::channelStone() {
  static std::shared_ptr<Material> m;
  return once(m, [] {
    // Green and blue go above 1, so the tint cools and slightly lifts the stone's texture instead
    // of only darkening it.
    auto c = std::make_shared<Material>("channel stone", Vec4(0.98f, 1.02f, 1.1f, 1), TextureBuilder::stone());
    c->specular = 0.2f;
    return c;
  });
}
std::shared_ptr<Material> Palette::plant() {
  static std::shared_ptr<Material> m;
  return once(m, [] { return std::make_shared<Material>("plant", Vec4(0.3f, 0.7f, 0.25f, 1)); });
}

std::shared_ptr<Material> Palette::variant(int i) {
  static std::array<std::shared_ptr<Material>, 7> s;
  // Other numbers fall back to 2, so the default case below is reached only for 6. The array has
  // seven slots so that i can index it directly; 0 and 1 stay empty.
  if (i < 2 || i > 6) i = 2;
  if (!s[i]) {
    switch (i) {
      case 2:
        s[i] = std::make_shared<Material>("variant2", Vec4(1), TextureBuilder::earth(12));
        break;
      case 3:
        s[i] = std::make_shared<Material>("variant3", Vec4(1), TextureBuilder::brick(13));
        break;
      case 4:
        s[i] = std::make_shared<Material>("variant4", Vec4(0.9f, 0.85f, 0.7f, 1), TextureBuilder::stone(14));
        break;
      case 5:
        s[i] = std::make_shared<Material>("variant5", Vec4(0.8f, 1, 0.8f, 1), TextureBuilder::grass(15));
        break;
      default:
        s[i] = std::make_shared<Material>("variant6", Vec4(1, 0.85f, 0.75f, 1), TextureBuilder::brick(16));
        break;
    }
  }
  return s[i];
}

std::shared_ptr<Mesh> Palette::channelJunction(const std::array<bool, 5>& open) {
  static std::array<std::shared_ptr<Mesh>, 16> s;
  int key = 0;
  // Packs the four sides into bits 0 to 3, one cached mesh for each of the 16 combinations;
  // open[0] is ignored. Sides 1 and 3 open give 1 + 4 = 5.
  for (int k = 1; k <= 4; ++k) key |= open[static_cast<std::size_t>(k)] ? 1 << (k - 1) : 0;
  if (s[static_cast<std::size_t>(key)]) return s[static_cast<std::size_t>(key)];
  // The same groove as the straight channel's.
  const ChannelProfile p;
  const float w = p.innerHalfWidth, top = 0.5f, floor = p.floorY;
  MeshBuilder b("channel junction" + std::to_string(key));
  auto block = [&](const Vec3& lo, const Vec3& hi) {
    // Takes two opposite corners, with lo below hi on each axis: their difference is the size, and
    // their midpoint is where the box is moved to.
    const Vec3 size = hi - lo;
    b.append(*MeshBuilder::roundedBox(size, 0.03f, 1, false, 1.0f), glm::translate(Mat4(1), (lo + hi) * 0.5f));
  };
  // The slab under the whole cell, up to the groove's floor; the posts and walls stand on it.
  block(Vec3(-0.5f, -0.5f, -0.5f), Vec3(0.5f, floor, 0.5f));
  // Corner posts, then a wall across each shut side between them.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      block(Vec3(sx < 0 ? -0.5f : w, floor, sz < 0 ? -0.5f : w), Vec3(sx < 0 ? -w : 0.5f, top, sz < 0 ? -w : 0.5f));
  // Side 1 is -x, 2 is +z, 3 is +x and 4 is -z. Each wall spans -w to w, just the gap between two
  // posts, so with only 1 and 3 open a straight groove runs along x.
  if (!open[1]) block(Vec3(-0.5f, floor, -w), Vec3(-w, top, w));
  if (!open[3]) block(Vec3(w, floor, -w), Vec3(0.5f, top, w));
  if (!open[2]) block(Vec3(-w, floor, w), Vec3(w, top, 0.5f));
  if (!open[4]) block(Vec3(-w, floor, -0.5f), Vec3(w, top, -w));
  s[static_cast<std::size_t>(key)] = b.build();
  return s[static_cast<std::size_t>(key)];
}

std::shared_ptr<Mesh> Palette::symbol(int c) {
  static std::array<std::shared_ptr<Mesh>, 5> s;
  c = clampColour(c);
  if (s[c]) return s[c];
  MeshBuilder b("symbol" + std::to_string(c));
  const Vec3 up(0, 1, 0);
  // The symbols lie flat in the y = 0 plane and face up, so a point needs only x and z.
  auto v = [&](float x, float z) { return b.vertex(Vec3(x, 0, z), up); };
  switch (c) {
    case 1: {
      const auto centre = v(0, 0);
      constexpr int n = 20;
      for (int i = 0; i < n; ++i) {
        // Each step covers 18 degrees of the circle, and the last one ends at a full turn, where
        // the first began.
        const float a0 = 6.2831853f * i / n, a1 = 6.2831853f * (i + 1) / n;
        b.triangle(centre, v(0.5f * std::cos(a0), 0.5f * std::sin(a0)), v(0.5f * std::cos(a1), 0.5f * std::sin(a1)),
                   up);
      }
      break;
    }
    case 2:
      b.triangle(v(-0.5f, -0.43f), v(0.5f, -0.43f), v(0, 0.5f), up);
      break;
    case 3:
      b.quad(v(-0.42f, -0.42f), v(0.42f, -0.42f), v(0.42f, 0.42f), v(-0.42f, 0.42f), up);
      break;
    default:
      // Colour 4, the only number left for the default: two bars, each 1.0 long and 0.28 wide,
      // crossing at the centre.
      b.quad(v(-0.5f, -0.14f), v(0.5f, -0.14f), v(0.5f, 0.14f), v(-0.5f, 0.14f), up);
      b.quad(v(-0.14f, -0.5f), v(0.14f, -0.5f), v(0.14f, 0.5f), v(-0.14f, 0.5f), up);
      break;
  }
  s[c] = b.build();
  return s[c];
}

}  // namespace fontanal::content
