// The shapes pieces are made of: valid, closed where they should be, wound
// outward, and the size they say.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/procedural/mesh_builder.h"

using namespace fontanal::content;
using namespace fontanal::engine;

namespace {

constexpr float kPi = 3.14159265f;

// Volume enclosed by a closed mesh (divergence theorem); positive when
// every triangle winds outward, and only right if the surface has no holes.
double signedVolume(const Mesh& m) {
  double v = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]], &c = m.positions[m.indices[t + 2]];
    v += glm::dot(glm::dvec3(a), glm::cross(glm::dvec3(b), glm::dvec3(c))) / 6.0;
  }
  return v;
}

// Every triangle faces the way its vertex normals say, and the normals are unit length.
void expectWindingMatchesNormals(const Mesh& m) {
  int bad = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const std::uint32_t i = m.indices[t], j = m.indices[t + 1], k = m.indices[t + 2];
    const Vec3 g = glm::cross(m.positions[j] - m.positions[i], m.positions[k] - m.positions[i]);
    if (glm::dot(g, m.normals[i] + m.normals[j] + m.normals[k]) <= 0) ++bad;
  }
  EXPECT_EQ(bad, 0) << "triangles wound against their normals";
  for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

double rounded(double a, double b, double c, double r) {
  const double A = a - 2 * r, B = b - 2 * r, C = c - 2 * r;
  return A * B * C + 2 * r * (A * B + B * C + A * C) + kPi * r * r * (A + B + C) + 4.0 / 3 * kPi * r * r * r;
}

TEST(ProceduralMesh, ClosedShapesEncloseTheirVolume) {
  const ChannelProfile p;
  const float w = p.innerHalfWidth, groove = 0.5f - p.floorY;
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    double volume, tolerance;
  };
  const double basinRim = 0.07, basinFloor = -0.2, r = 0.5, ri = r - basinRim;
  const Case cases[] = {
      {"box", [] { return MeshBuilder::box(Vec3(2, 3, 4)); }, 24.0, 1e-4},
      // A rounded box is its inner box grown by a sphere of the edge radius.
      {"rounded box", [] { return MeshBuilder::roundedBox(Vec3(2, 3, 4), 0.3f, 3); }, rounded(2, 3, 4, 0.3), 0.05},
      {"grass box", [] { return MeshBuilder::roundedBox(Vec3(1), 0.1f, 2, true); }, rounded(1, 1, 1, 0.1), 0.004},
      // A chamfered box is its inner box grown by an octahedron of the edge radius.
      {"chamfered box", [] { return MeshBuilder::chamferedBox(Vec3(2, 3, 4), 0.3f); },
       1.4 * 2.4 * 3.4 + 0.6 * (1.4 * 2.4 + 2.4 * 3.4 + 1.4 * 3.4) + 0.18 * (1.4 + 2.4 + 3.4) + 4.0 / 3 * 0.027, 1e-3},
      // A 64-sided cylinder is a prism a shade smaller than the true one.
      {"cylinder", [] { return MeshBuilder::cylinder(1, 2, 64); }, 64 * 0.5 * std::sin(2 * kPi / 64) * 2, 1e-3},
      {"sphere", [] { return MeshBuilder::sphere(1, 48, 32); }, 4.0 / 3 * kPi, 0.03},
      {"basin", [] { return MeshBuilder::fountainBasin(0.07f, -0.2f, 96); },
       kPi * (r * r * 1.0 - ri * ri * (0.5 - basinFloor)), 0.005},
      {"straight channel", [p] { return MeshBuilder::channelStraight(p); }, 1.0 - 2 * w * groove, 1e-4},
      {"curved channel", [p] { return MeshBuilder::channelCurve(p, 64); },
       1.0 - kPi / 4 * (std::pow(0.5 + w, 2) - std::pow(0.5 - w, 2)) * groove, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = c.make();
    ASSERT_TRUE(m->valid());
    EXPECT_NEAR(signedVolume(*m), c.volume, c.tolerance);
    expectWindingMatchesNormals(*m);
  }
}

TEST(ProceduralMesh, LighterStandInsKeepTheOutline) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
  };
  const Case cases[] = {
      {"two steps, grass on top", MeshBuilder::roundedBox(Vec3(1), 0.08f, 2, true)},
      {"one step (a paving slab)", MeshBuilder::roundedBox(Vec3(19.3f, 2, 19.3f), 0.5f, 1, false, 19.3f)},
      {"fountain basin", MeshBuilder::fountainBasin()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.mesh->light, nullptr);
    const Mesh& light = *c.mesh->light;
    ASSERT_TRUE(light.valid());
    EXPECT_LT(light.indices.size(), c.mesh->indices.size());
    EXPECT_EQ(light.submeshCount(), c.mesh->submeshCount()) << "drawn with the same materials";
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(light.boundsMin[k], c.mesh->boundsMin[k], 1e-5f) << "axis " << k;
      EXPECT_NEAR(light.boundsMax[k], c.mesh->boundsMax[k], 1e-5f) << "axis " << k;
    }
    // Closed and wound outward, enclosing all but a sliver of the original
    // (a chamfer cuts a little more off each edge than the rounding does, a
    // polygon of fewer sides a little more off the round).
    expectWindingMatchesNormals(light);
    EXPECT_NEAR(signedVolume(light) / signedVolume(*c.mesh), 1.0, 0.015);
  }
  EXPECT_EQ(MeshBuilder::box(Vec3(1))->light, nullptr) << "nothing lighter than a plain box";
}

TEST(ProceduralMesh, OpenSurfacesFaceUpAndSpanTheirSize) {
  const ChannelProfile p;
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vec3 lo, hi;
  };
  const Case cases[] = {
      {"plane", MeshBuilder::plane(Vec2(10, 4), Vec2(5, 2), 3), Vec3(-5, 0, -2), Vec3(5, 0, 2)},
      {"disc", MeshBuilder::disc(2, 32), Vec3(-2, 0, -2), Vec3(2, 0, 2)},
      {"channel water", MeshBuilder::channelWaterStraight(p), Vec3(-p.innerHalfWidth, p.waterY, -0.5f),
       Vec3(p.innerHalfWidth, p.waterY, 0.5f)},
      {"channel water curve", MeshBuilder::channelWaterCurve(p, 8), Vec3(-p.innerHalfWidth, p.waterY, -0.5f),
       Vec3(0.5f, p.waterY, p.innerHalfWidth)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.mesh->valid());
    expectWindingMatchesNormals(*c.mesh);
    for (const Vec3& n : c.mesh->normals) EXPECT_GT(n.y, 0.999f);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(c.mesh->boundsMin[k], c.lo[k], 1e-4f) << "axis " << k;
      EXPECT_NEAR(c.mesh->boundsMax[k], c.hi[k], 1e-4f) << "axis " << k;
    }
  }
  // The plane's uv spans its tiles; the channels' v runs one unit per unit of flow.
  auto plane = MeshBuilder::plane(Vec2(10, 4), Vec2(5, 2), 3);
  Vec2 uvMax(0);
  for (const Vec2& uv : plane->uvs) uvMax = glm::max(uvMax, uv);
  EXPECT_EQ(uvMax, Vec2(5, 2));
  auto curve = MeshBuilder::channelWaterCurve(p, 8);
  float vMax = 0;
  for (const Vec2& uv : curve->uvs) vMax = std::max(vMax, uv.y);
  EXPECT_NEAR(vMax, 0.5f * kPi / 2, 1e-4f) << "the length along the groove's middle";
}

TEST(ProceduralMesh, ChannelsMeetTheirNeighboursAtTheCellEdges) {
  // Both channel shapes cut the same groove into a cell side, so pieces line up.
  const ChannelProfile p;
  auto grooveAt = [&](const Mesh& m, auto onSide, auto across) {
    // Lowest floor vertex and the groove's width on that side.
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
      const Vec3& q = m.positions[i];
      if (!onSide(q) || std::abs(q.y - p.floorY) > 1e-5f) continue;
      lo = std::min(lo, across(q));
      hi = std::max(hi, across(q));
    }
    return hi - lo;
  };
  auto straight = MeshBuilder::channelStraight(p);
  auto curve = MeshBuilder::channelCurve(p, 8);
  const float width = 2 * p.innerHalfWidth;
  auto minusZ = [](const Vec3& q) { return std::abs(q.z + 0.5f) < 1e-5f; };
  auto plusX = [](const Vec3& q) { return std::abs(q.x - 0.5f) < 1e-5f; };
  auto x = [](const Vec3& q) { return q.x; };
  auto z = [](const Vec3& q) { return q.z; };
  EXPECT_NEAR(grooveAt(*straight, minusZ, x), width, 1e-5f);
  EXPECT_NEAR(grooveAt(*curve, minusZ, x), width, 1e-5f);
  EXPECT_NEAR(grooveAt(*curve, plusX, z), width, 1e-5f);
  for (auto* m : {straight.get(), curve.get()}) {
    EXPECT_NEAR(m->boundsMin.x, -0.5f, 1e-5f);
    EXPECT_NEAR(m->boundsMax.x, 0.5f, 1e-5f);
    EXPECT_NEAR(m->boundsMin.y, -0.5f, 1e-5f);
    EXPECT_NEAR(m->boundsMax.y, 0.5f, 1e-5f);
    EXPECT_NEAR(m->boundsMin.z, -0.5f, 1e-5f);
    EXPECT_NEAR(m->boundsMax.z, 0.5f, 1e-5f);
  }
}

TEST(ProceduralMesh, GrassBoxKeepsItsTopInTheSecondSubmesh) {
  auto m = MeshBuilder::roundedBox(Vec3(2), 0.2f, 2, true);
  ASSERT_EQ(m->submeshCount(), 2u);
  const Submesh sides = m->submesh(0), top = m->submesh(1);
  EXPECT_EQ(sides.count + top.count, m->indices.size());
  for (std::uint32_t i = top.first; i < top.first + top.count; ++i) {
    EXPECT_GT(m->normals[m->indices[i]].y, 0.3f);
    EXPECT_GT(m->positions[m->indices[i]].y, 0.8f);
  }
  // The middle of the top is flat at the full height.
  float topY = 0;
  for (const Vec3& q : m->positions) topY = std::max(topY, q.y);
  EXPECT_NEAR(topY, 1.0f, 1e-5f);
}

TEST(ProceduralMesh, AppendMovesAndMirrorsSafely) {
  MeshBuilder b("two boxes");
  auto unit = MeshBuilder::box(Vec3(1));
  b.append(*unit, glm::translate(Mat4(1), Vec3(5, 0, 0)));
  b.append(*unit, glm::scale(Mat4(1), Vec3(-2, 1, 1)));  // a mirror turns triangles inside out
  auto m = b.build();
  ASSERT_TRUE(m->valid());
  EXPECT_NEAR(signedVolume(*m), 1.0 + 2.0, 1e-4);
  expectWindingMatchesNormals(*m);
  EXPECT_NEAR(m->boundsMax.x, 5.5f, 1e-5f);
  EXPECT_NEAR(m->boundsMin.x, -1.0f, 1e-5f);
}

}  // namespace
