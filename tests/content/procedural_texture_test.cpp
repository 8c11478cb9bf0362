// The surface textures: seeded (the same seed gives the same pixels), and
// seamless when repeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/procedural/texture_builder.h"
#include "content/procedural/value_noise.h"

using namespace fontanal::content;
using namespace fontanal::engine;

namespace {

using Maker = std::function<std::shared_ptr<Texture>(std::uint32_t seed, int size)>;
struct Kind {
  const char* name;
  Maker make;
};
const Kind kKinds[] = {
    {"grass", TextureBuilder::grass}, {"earth", TextureBuilder::earth}, {"brick", TextureBuilder::brick},
    {"stone", TextureBuilder::stone}, {"water", TextureBuilder::water},
};

// Mean colour step between neighbouring columns: the harshest one inside the
// texture, and the seam where its last column meets its first. (Bricks have
// joints inside too, so the seam is held to the harshest inner column.)
void steps(const Texture& t, double& harshestInside, double& seam) {
  auto column = [&](int x0, int x1) {
    double sum = 0;
    for (int y = 0; y < t.height; ++y) {
      const auto a = t.pixel(x0, y), b = t.pixel(x1, y);
      sum += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    }
    return sum / t.height;
  };
  harshestInside = 0;
  for (int x = 0; x + 1 < t.width; ++x) harshestInside = std::max(harshestInside, column(x, x + 1));
  seam = column(t.width - 1, 0);
}

TEST(ProceduralTexture, SameSeedSamePixelsOtherSeedOtherPixels) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    auto a = k.make(7, 64), b = k.make(7, 64), c = k.make(8, 64);
    ASSERT_TRUE(a->valid());
    ASSERT_TRUE(b->valid());
    ASSERT_TRUE(c->valid());
    EXPECT_EQ(a->width, 64);
    EXPECT_EQ(a->pixels, b->pixels);
    EXPECT_NE(a->pixels, c->pixels);
    for (std::size_t i = 3; i < a->pixels.size(); i += 4) ASSERT_EQ(a->pixels[i], 255) << "opaque";
  }
}

TEST(ProceduralTexture, RepeatWithoutASeam) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    auto t = k.make(3, 128);
    double inside = 0, seam = 0;
    steps(*t, inside, seam);
    EXPECT_GT(inside, 1.0) << "not a flat colour";
    EXPECT_LE(seam, inside * 1.05 + 1.0) << "the wrap is no harsher than the texture itself";
    // The same along y: a transposed copy read the same way.
    Texture tr("t", t->height, t->width);
    for (int y = 0; y < t->height; ++y)
      for (int x = 0; x < t->width; ++x) tr.setPixel(y, x, t->pixel(x, y));
    steps(tr, inside, seam);
    EXPECT_LE(seam, inside * 1.05 + 1.0);
  }
}

TEST(ProceduralTexture, NoiseRepeatsWithItsPeriod) {
  const ValueNoise n(11);
  for (float x : {0.3f, 1.7f, 4.2f})
    for (float y : {0.1f, 2.9f}) {
      EXPECT_NEAR(n.at(x, y, 5), n.at(x + 5, y, 5), 1e-5f);
      EXPECT_NEAR(n.at(x, y, 5), n.at(x, y - 10, 5), 1e-5f);
      EXPECT_NEAR(n.fbm(x, y, 4, 3), n.fbm(x + 4, y + 4, 4, 3), 1e-5f);
      EXPECT_NEAR(n.cells(x, y, 3).f1, n.cells(x + 3, y, 3).f1, 1e-5f);
      EXPECT_EQ(n.cells(x, y, 3).id, n.cells(x + 3, y, 3).id);
      const float v = n.fbm(x, y, 4, 4);
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
}

TEST(ProceduralTexture, WhiteIsOneWhiteTexel) {
  auto w = TextureBuilder::white();
  ASSERT_TRUE(w->valid());
  EXPECT_EQ(w->width * w->height, 1);
  EXPECT_EQ(w->pixel(0, 0), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
}

}  // namespace

// Made once per process, and only when read: a run that never draws (a
// headless proof) never pays for the pixels.
TEST(ProceduralTexture, SharedAndMadeOnlyWhenFirstRead) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    auto a = k.make(21, 32);
    ASSERT_TRUE(a->deferredPending());
    EXPECT_TRUE(a->pixels.empty());
    EXPECT_EQ(a->width, 32);
    EXPECT_EQ(k.make(21, 32).get(), a.get());
    EXPECT_NE(k.make(21, 16).get(), a.get());
    const std::uint64_t version = a->version();
    const auto first = a->pixel(5, 7);
    EXPECT_FALSE(a->deferredPending());
    ASSERT_TRUE(a->valid());
    // What is made matches what an eager texture would hold: not blank, opaque.
    EXPECT_EQ(first[3], 255);
    EXPECT_NE(a->pixels, std::vector<std::uint8_t>(a->pixels.size(), 255));
    EXPECT_EQ(a->version(), version) << "making the pixels is not an edit";
  }
}
