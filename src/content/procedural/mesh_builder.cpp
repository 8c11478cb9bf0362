/*
 * Generates triangle meshes in code for boxes, planes, turned shapes and water channels. Each
 * shape function fills a local builder with vertices, passes corners on with a rough outward
 * direction, and takes the finished mesh from build(), which leaves the builder empty for reuse.
 * Winding is settled in triangle(), so a shape may list its corners either way round as long as
 * the facing vector points to the visible side. Some meshes also carry a simpler version of
 * themselves in light.
 */
#include "content/procedural/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace fontanal::content {

using engine::Mat4;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
constexpr float kPi = 3.14159265358979f;
const Vec3 kUp(0, 1, 0), kDown(0, -1, 0);
}  // namespace

MeshBuilder::MeshBuilder(std::string name) : mesh_(std::make_shared<Mesh>(std::move(name))) {}

// The four arrays grow together, so the returned index fits them all. Corners that need different
// normals or texture coordinates must be added as separate vertices, even at the same place.
std::uint32_t MeshBuilder::vertex(const Vec3& p, const Vec3& n, const Vec2& uv, const Vec4& color) {
  mesh_->positions.push_back(p);
  mesh_->normals.push_back(n);
  mesh_->uvs.push_back(uv);
  // Colours are kept only if one differs from white (see build()).
  mesh_->colors.push_back(color);
  return static_cast<std::uint32_t>(mesh_->positions.size() - 1);
}

// Only the sign of the dot product with facing counts, so facing need not be a unit vector. For
// (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0); with facing up the dot is -1, so b and
// c change places. The vertices' stored normals are not touched.
void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& facing) {
  const auto& P = mesh_->positions;
  const Vec3 n = glm::cross(P[b] - P[a], P[c] - P[a]);
  if (glm::dot(n, n) < 1e-14f) return;  // degenerate (a point on the axis of a lathe)
  if (glm::dot(n, facing) < 0) std::swap(b, c);
  mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
}

// The corners must follow the outline, since the split runs from a to c. Each half is checked by
// itself, so a quad with one collapsed edge still leaves its good triangle.
void MeshBuilder::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const Vec3& facing) {
  triangle(a, b, c, facing);
  triangle(a, c, d, facing);
}

// Closes the range of indices added since the last call; what follows belongs to the next submesh.
// An empty range is recorded only when it is the first, so repeated calls add nothing.
void MeshBuilder::beginSubmesh() {
  const auto n = static_cast<std::uint32_t>(mesh_->indices.size());
  if (n == submeshStart_ && !mesh_->submeshes.empty()) return;
  mesh_->submeshes.push_back(engine::Submesh{submeshStart_, n - submeshStart_});
  submeshStart_ = n;
}

void MeshBuilder::append(const Mesh& m, const Mat4& xf) {
  const auto base = static_cast<std::uint32_t>(mesh_->positions.size());
  // The inverse transpose keeps normals perpendicular under uneven scale, so xf must be
  // invertible.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(xf)));
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3 p = Vec3(xf * Vec4(m.positions[i], 1));
    const Vec3 n = glm::normalize(nm * m.normals[i]);
    // A source without colours counts as white, which matches build() dropping all-white colours.
    // Missing texture coordinates become zero.
    vertex(p, n, i < m.uvs.size() ? m.uvs[i] : Vec2(0), i < m.colors.size() ? m.colors[i] : Vec4(1));
  }
  // A mirroring transform turns triangles inside out: swap their winding back.
  const bool flip = glm::determinant(glm::mat3(xf)) < 0;
  // Indices go in directly, past triangle(), so the source's own winding is trusted. Its submesh
  // ranges are not carried over.
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const std::uint32_t a = base + m.indices[t], b = base + m.indices[t + 1], c = base + m.indices[t + 2];
    mesh_->indices.insert(mesh_->indices.end(), {a, flip ? c : b, flip ? b : c});
  }
}

std::shared_ptr<Mesh> MeshBuilder::build() {
  // Once submeshes are in use the last one is still open here and has to be closed, or its
  // triangles would belong to no range.
  if (!mesh_->submeshes.empty()) beginSubmesh();
  if (std::all_of(mesh_->colors.begin(), mesh_->colors.end(), [](const Vec4& c) { return c == Vec4(1); }))
    mesh_->colors.clear();
  mesh_->changed();
  auto out = mesh_;
  // The builder lets go of the finished mesh, so later vertices cannot change what the caller
  // holds.
  mesh_ = std::make_shared<Mesh>(out->name);
  submeshStart_ = 0;
  return out;
}

// ---------------------------------------------------------------- boxes

std::shared_ptr<Mesh> MeshBuilder::box(const Vec3& size) {
  // With radius 0 and no segments each face is a single quad with its own flat normal.
  auto m = roundedBox(size, 0.0f, 0);
  m->name = "box";
  return m;
}

// Lays a grid on each face of the full box, then pulls each grid point onto the rounded surface by
// way of an inner box shrunk by the radius. Adjoining faces get the same positions and normals
// along their common border, so no seam shows although the vertices are separate.
std::shared_ptr<Mesh> MeshBuilder::roundedBox(const Vec3& size, float radius, int segments, bool topSubmesh,
                                              float uvUnit) {
  const Vec3 h = glm::abs(size) * 0.5f;
  // The radius stops at the smallest half-extent, so inner never goes negative and the clamp below
  // keeps its bounds in order.
  const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  const int seg = r > 0 ? std::max(1, segments) : 0;
  const Vec3 inner = h - Vec3(r);

  // Grid lines across one half-extent: the rounding is spread evenly in angle
  // (tan spacing), the flat middle is one quad.
  auto lines = [&](float hh) {
    const float in = hh - r;
    std::vector<float> v;
    // For hh = 1, r = 0.2 and seg = 2 the lines are -1, -0.883, -0.8, 0.8, 0.883 and 1, as
    // tan(45°) = 1 and tan(22.5°) = 0.414.
    for (int k = seg; k >= 1; --k) v.push_back(-in - r * std::tan(0.25f * kPi * static_cast<float>(k) / seg));
    v.push_back(-in);
    // When the radius takes the whole half-extent the two middle lines coincide, so only one is
    // kept.
    if (in > 1e-6f) v.push_back(in);
    for (int k = 1; k <= seg; ++k) v.push_back(in + r * std::tan(0.25f * kPi * static_cast<float>(k) / seg));
    // Without rounding there are two lines in any case, even across a side of no thickness.
    if (seg == 0) v = {-hh, hh};
    return v;
  };

  struct Face {
    Vec3 n, u, v;
  };
  // u runs to the right seen from outside, v up (toward +z on the top).
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  MeshBuilder b(topSubmesh ? "grass box" : "rounded box");
  for (int f = 0; f < 6; ++f) {
    const Face& F = faces[f];
    // Closes the five other faces as submesh 0. The top has to stay last in the table, as it alone
    // goes into submesh 1.
    if (topSubmesh && f == 5) b.beginSubmesh();
    // The axes are unit vectors along x, y or z, so each dot product just picks the matching
    // half-extent.
    const float hu = glm::dot(glm::abs(F.u), h), hv = glm::dot(glm::abs(F.v), h), hn = glm::dot(glm::abs(F.n), h);
    const std::vector<float> us = lines(hu), vs = lines(hv);
    const auto first = static_cast<std::uint32_t>(b.mesh_->positions.size());
    for (float gv : vs)
      for (float gu : us) {
        const Vec3 p = F.n * hn + F.u * gu + F.v * gv;
        // The nearest point of the inner box is the centre of the rounding. With half-extents 1
        // and r = 0.2, p = (1, 1, 0) gives c = (0.8, 0.8, 0) and lands at about (0.941, 0.941, 0);
        // p = (1, 0, 0) stays where it is.
        const Vec3 c = glm::clamp(p, -inner, inner);
        const Vec3 d = p - c;
        const float dl = glm::length(d);
        const Vec3 n = dl > 1e-9f ? d / dl : F.n;
        const Vec3 pos = r > 0 ? c + n * r : p;
        // Texture coordinates come from the flat grid, before rounding. With uvUnit 2 a face 4
        // wide runs from 0 to 2; without a unit every face runs from 0 to 1.
        const Vec2 uv = uvUnit > 0 ? Vec2(gu + hu, gv + hv) / uvUnit : Vec2((gu + hu) / (2 * hu), (gv + hv) / (2 * hv));
        b.vertex(pos, r > 0 ? n : F.n, uv);
      }
    const auto cols = static_cast<std::uint32_t>(us.size());
    for (std::uint32_t j = 0; j + 1 < vs.size(); ++j)
      for (std::uint32_t i = 0; i + 1 < cols; ++i) {
        const std::uint32_t a = first + j * cols + i;
        b.quad(a, a + 1, a + 1 + cols, a + cols, F.n);
      }
  }
  auto m = b.build();
  // The recursion builds a chain: 3 segments lead to 2, then 1, then the chamfered box. A box with
  // a top submesh ends at 1 segment, because the chamfered box has no submeshes.
  if (seg >= 2)
    m->light = roundedBox(size, radius, seg - 1, topSubmesh, uvUnit);
  else if (seg == 1 && !topSubmesh)
    m->light = chamferedBox(size, radius, uvUnit);
  return m;
}

// Its 24 vertices are those of the six flat faces. The 12 edge strips and 8 corner triangles reuse
// them, so the shading blends from one face's normal to the next across each bevel.
std::shared_ptr<Mesh> MeshBuilder::chamferedBox(const Vec3& size, float radius, float uvUnit) {
  const Vec3 h = glm::abs(size) * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  struct Face {
    Vec3 n, u, v;
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  MeshBuilder b("chamfered box");
  // Each face's flat part, its corners numbered (-u -v), (+u -v), (+u +v), (-u +v);
  // its texture as on the rounded box.
  std::uint32_t corner[6][4];
  // Positions are kept beside the indices so that the strips and corners can find their vertices
  // by direction.
  Vec3 at[6][4];
  for (int f = 0; f < 6; ++f) {
    const Face& F = faces[f];
    const float hu = glm::dot(glm::abs(F.u), h), hv = glm::dot(glm::abs(F.v), h), hn = glm::dot(glm::abs(F.n), h);
    // The flat part stops one radius short of each edge, leaving room for the bevel.
    const float iu = hu - r, iv = hv - r;
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
      const float gu = su[k] * iu, gv = sv[k] * iv;
      at[f][k] = F.n * hn + F.u * gu + F.v * gv;
      const Vec2 uv = uvUnit > 0 ? Vec2(gu + hu, gv + hv) / uvUnit : Vec2((gu + hu) / (2 * hu), (gv + hv) / (2 * hv));
      corner[f][k] = b.vertex(at[f][k], F.n, uv);
    }
    b.quad(corner[f][0], corner[f][1], corner[f][2], corner[f][3], F.n);
  }
  // The two corners of face f furthest along d, in order along e.
  auto side = [&](int f, const Vec3& d, const Vec3& e, std::uint32_t out[2]) {
    int k0 = 0;
    for (int k = 1; k < 4; ++k)
      if (glm::dot(at[f][k], d) > glm::dot(at[f][k0], d) + 1e-6f) k0 = k;
    // The other end of that edge is the corner equally far along d.
    int k1 = -1;
    for (int k = 0; k < 4; ++k)
      if (k != k0 && std::abs(glm::dot(at[f][k], d) - glm::dot(at[f][k0], d)) < 1e-5f) k1 = k;
    if (k1 < 0) k1 = k0;  // cannot happen on a box; keeps the index in range
    // Both faces must list their edge in the same direction along e, or the strip between them
    // would cross itself.
    if (glm::dot(at[f][k0], e) > glm::dot(at[f][k1], e)) std::swap(k0, k1);
    out[0] = corner[f][k0];
    out[1] = corner[f][k1];
  };
  // At radius 0 the flat faces already meet, so there is nothing to bridge.
  if (r > 0) {
    for (int a = 0; a < 6; ++a)
      for (int c = a + 1; c < 6; ++c) {
        // Opposite faces have a dot product of -1 and share no edge. That drops 3 of the 15 pairs
        // and leaves the 12 edges.
        if (std::abs(glm::dot(faces[a].n, faces[c].n)) > 0.5f) continue;
        const Vec3 e = glm::cross(faces[a].n, faces[c].n);
        std::uint32_t pa[2], pc[2];
        side(a, faces[c].n, e, pa);
        side(c, faces[a].n, e, pc);
        // The sum of the two normals points diagonally out of the edge, which settles the winding
        // of the strip.
        b.quad(pa[0], pa[1], pc[1], pc[0], faces[a].n + faces[c].n);
      }
    for (int k = 0; k < 8; ++k) {
      // The bits of k choose the signs: k = 5 gives the corner toward +x, -y, +z.
      const Vec3 s((k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f);
      std::uint32_t v[3];
      int n = 0;
      for (int f = 0; f < 6; ++f) {
        // Each normal gives +1 or -1 against s, so exactly three faces pass and v is filled.
        if (glm::dot(faces[f].n, s) < 0.5f) continue;
        int best = 0;
        for (int q = 1; q < 4; ++q)
          if (glm::dot(at[f][q], s) > glm::dot(at[f][best], s)) best = q;
        v[n++] = corner[f][best];
      }
      b.triangle(v[0], v[1], v[2], s);
    }
  }
  return b.build();
}

// Lies at y = 0, centred on the origin, with size.y running along z. Four divisions give 25
// vertices and 32 triangles; fewer than one counts as one.
std::shared_ptr<Mesh> MeshBuilder::plane(const Vec2& size, const Vec2& tiles, int divisions) {
  const int d = std::max(1, divisions);
  MeshBuilder b("plane");
  for (int j = 0; j <= d; ++j)
    for (int i = 0; i <= d; ++i) {
      const float fu = static_cast<float>(i) / d, fv = static_cast<float>(j) / d;
      b.vertex(Vec3((fu - 0.5f) * size.x, 0, (fv - 0.5f) * size.y), kUp, Vec2(fu * tiles.x, fv * tiles.y));
    }
  const auto cols = static_cast<std::uint32_t>(d + 1);
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(d); ++j)
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(d); ++i) {
      const std::uint32_t a = j * cols + i;
      b.quad(a, a + 1, a + 1 + cols, a + cols, kUp);
    }
  return b.build();
}

// ---------------------------------------------------------------- lathes

std::shared_ptr<Mesh> MeshBuilder::lathe(const std::vector<Vec2>& profile, int segments, bool smoothProfile,
                                         std::string name) {
  // Profile points are (radius, height), turned about the y axis. The direction of the walk
  // decides the visible side: walking up gives a wall that faces outward, walking down one that
  // faces the axis.
  const int S = std::max(3, segments);
  MeshBuilder b(std::move(name));
  const std::size_t n = profile.size();
  // Fewer than two points make no surface, and the result is an empty mesh.
  if (n < 2) return b.build();
  // 2D outward normals of each profile step (outside on the right of the walk).
  std::vector<Vec2> stepN(n - 1, Vec2(0));
  std::vector<float> arc(n, 0.0f);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec2 t = profile[i + 1] - profile[i];
    const float l = glm::length(t);
    arc[i + 1] = arc[i] + l;
    // A repeated point leaves the normal at zero, which marks the step to be skipped below.
    if (l > 1e-9f) stepN[i] = Vec2(t.y, -t.x) / l;
  }
  const float total = std::max(arc.back(), 1e-9f);
  // Angle 0 is toward +z and 90 degrees toward +x. It serves normals too, with the radial part in
  // x and the vertical part in y.
  auto at = [](const Vec2& rz, float a) { return Vec3(rz.x * std::sin(a), rz.y, rz.x * std::cos(a)); };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (stepN[i] == Vec2(0)) continue;
    // Each step has its own two rings of vertices, so flat normals give a sharp crease at a
    // profile point. Smoothing gives both neighbours the same averaged normal there.
    Vec2 n0 = stepN[i], n1 = stepN[i];
    if (smoothProfile) {
      if (i > 0 && stepN[i - 1] != Vec2(0)) n0 = glm::normalize(stepN[i - 1] + stepN[i]);
      if (i + 2 < n && stepN[i + 1] != Vec2(0)) n1 = glm::normalize(stepN[i] + stepN[i + 1]);
    }
    const auto first = static_cast<std::uint32_t>(b.mesh_->positions.size());
    // The first column is repeated at the end so that u reaches 1 instead of running back to 0 in
    // the last side.
    for (int j = 0; j <= S; ++j) {
      const float a = 2 * kPi * static_cast<float>(j) / S;
      const float u = static_cast<float>(j) / S;
      // v follows the length walked along the profile: a cylinder of radius 1 and height 2 gets 0,
      // 0.25, 0.75 and 1.
      b.vertex(at(profile[i], a), glm::normalize(at(n0, a)), Vec2(u, arc[i] / total));
      b.vertex(at(profile[i + 1], a), glm::normalize(at(n1, a)), Vec2(u, arc[i + 1] / total));
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(S); ++j) {
      const std::uint32_t a0 = first + 2 * j, a1 = a0 + 1, b0 = a0 + 2, b1 = a0 + 3;
      const float mid = 2 * kPi * (static_cast<float>(j) + 0.5f) / S;
      // The facing is taken at the middle of the side. Where a ring shrinks to a point on the
      // axis, triangle() drops the collapsed half.
      b.quad(a0, b0, b1, a1, at(stepN[i], mid));
    }
  }
  return b.build();
}

std::shared_ptr<Mesh> MeshBuilder::disc(float radius, int segments) {
  // Walking from the rim to the centre makes the disc face up; the reverse order would turn it
  // down.
  return lathe({Vec2(radius, 0), Vec2(0, 0)}, segments, false, "disc");
}

std::shared_ptr<Mesh> MeshBuilder::cylinder(float radius, float height, int segments) {
  const float y = height * 0.5f;
  // Out along the bottom, up the side and back in along the top gives normals down, outward and
  // up.
  return lathe({Vec2(0, -y), Vec2(radius, -y), Vec2(radius, y), Vec2(0, y)}, segments, false, "cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::sphere(float radius, int segments, int rings) {
  const int R = std::max(2, rings);
  std::vector<Vec2> profile;
  for (int i = 0; i <= R; ++i) {
    const float phi = kPi * static_cast<float>(i) / R;
    profile.emplace_back(radius * std::sin(phi), -radius * std::cos(phi));
  }
  // The sine of pi is not exactly zero in floating point; the poles are put right on the axis so
  // their collapsed triangles are recognised.
  profile.front().x = profile.back().x = 0;
  auto m = lathe(profile, segments, true, "sphere");
  // On a sphere the direction from the centre is the exact normal, and it replaces the lathe's
  // averages, which leave the pole ends flat.
  for (std::size_t i = 0; i < m->positions.size(); ++i)
    if (glm::length(m->positions[i]) > 1e-9f) m->normals[i] = glm::normalize(m->positions[i]);
  // The normals were edited after build() had made its own call, so the mesh is marked again.
  m->changed();
  return m;
}

// The profile goes out along the bottom, up the outer wall, over the rim, down inside and across
// the floor to the axis. The lighter versions form a chain: 48 sides lead to 32, 21 and 14, where
// it ends because 14 is below 18.
std::shared_ptr<Mesh> MeshBuilder::fountainBasin(float rim, float floorY, int segments) {
  const float R = 0.5f, w = std::clamp(rim, 0.01f, 0.45f), f = std::clamp(floorY, -0.49f, 0.45f);
  auto m = lathe({Vec2(0, -0.5f), Vec2(R, -0.5f), Vec2(R, 0.5f), Vec2(R - w, 0.5f), Vec2(R - w, f), Vec2(0, f)},
                 segments, false, "fountain basin");
  // A third fewer sides: at a piece's size the outline moves less than a pixel.
  if (segments >= 18) m->light = fountainBasin(rim, floorY, segments * 2 / 3);
  return m;
}

// ---------------------------------------------------------------- channels

namespace {
// Axis-aligned rectangle given by corner and two edge vectors.
void rect(MeshBuilder& b, const Vec3& o, const Vec3& e1, const Vec3& e2, const Vec3& n, const Vec2& uv0,
          const Vec2& uv1) {
  // u changes along e1 and v along e2. The four vertices are not shared with other rectangles, so
  // edges between them stay sharp.
  const std::uint32_t a = b.vertex(o, n, uv0);
  const std::uint32_t c1 = b.vertex(o + e1, n, Vec2(uv1.x, uv0.y));
  const std::uint32_t c2 = b.vertex(o + e1 + e2, n, uv1);
  const std::uint32_t c3 = b.vertex(o + e2, n, Vec2(uv0.x, uv1.y));
  b.quad(a, c1, c2, c3, n);
}
}  // namespace

std::shared_ptr<Mesh> MeshBuilder::channelStraight(const ChannelProfile& p) {
  // The limits leave each bank at least 0.02 wide and the groove at least 0.02 deep, so no face
  // collapses or turns over.
  const float w = std::clamp(p.innerHalfWidth, 0.02f, 0.48f), f = std::clamp(p.floorY, -0.48f, 0.48f);
  const float H = 0.5f, L = 1.0f;
  MeshBuilder b("channel straight");
  const Vec3 Z(0, 0, L);
  // Texture u is taken from the position in x, so the pattern runs on across neighbouring pieces
  // of the tops and end caps.
  auto uvx = [](float x) { return x + 0.5f; };
  // Outer walls, tops of the two banks, the groove's walls and floor.
  rect(b, Vec3(-0.5f, -H, -0.5f), Z, Vec3(0, 2 * H, 0), Vec3(-1, 0, 0), Vec2(0, 0), Vec2(1, 1));
  rect(b, Vec3(0.5f, -H, -0.5f), Z, Vec3(0, 2 * H, 0), Vec3(1, 0, 0), Vec2(0, 0), Vec2(1, 1));
  rect(b, Vec3(-0.5f, H, -0.5f), Vec3(0.5f - w, 0, 0), Z, kUp, Vec2(0, 0), Vec2(uvx(-w), 1));
  rect(b, Vec3(w, H, -0.5f), Vec3(0.5f - w, 0, 0), Z, kUp, Vec2(uvx(w), 0), Vec2(1, 1));
  rect(b, Vec3(-w, f, -0.5f), Z, Vec3(0, H - f, 0), Vec3(1, 0, 0), Vec2(0, f + 0.5f), Vec2(1, 1));
  rect(b, Vec3(w, f, -0.5f), Z, Vec3(0, H - f, 0), Vec3(-1, 0, 0), Vec2(0, f + 0.5f), Vec2(1, 1));
  rect(b, Vec3(-w, f, -0.5f), Vec3(2 * w, 0, 0), Z, kUp, Vec2(uvx(-w), 0), Vec2(uvx(w), 1));
  rect(b, Vec3(-0.5f, -H, -0.5f), Vec3(1, 0, 0), Z, kDown, Vec2(0, 0), Vec2(1, 1));
  // End caps: the U seen from either end.
  for (float z : {-0.5f, 0.5f}) {
    const Vec3 n(0, 0, z < 0 ? -1.0f : 1.0f);
    rect(b, Vec3(-0.5f, -H, z), Vec3(0.5f - w, 0, 0), Vec3(0, 2 * H, 0), n, Vec2(0, 0), Vec2(uvx(-w), 1));
    // The middle part reaches only to the groove's floor: with f = 0 it is 0.5 high and its v ends
    // at 0.5, in step with the full-height parts beside it.
    rect(b, Vec3(-w, -H, z), Vec3(2 * w, 0, 0), Vec3(0, f + H, 0), n, Vec2(uvx(-w), 0), Vec2(uvx(w), f + 0.5f));
    rect(b, Vec3(w, -H, z), Vec3(0.5f - w, 0, 0), Vec3(0, 2 * H, 0), n, Vec2(uvx(w), 0), Vec2(1, 1));
  }
  return b.build();
}

namespace {
// The quarter turn: angle 0 at the -z side, 90 degrees at the +x side, about
// the corner C = (0.5, -0.5); rho = 0.5 - x of the straight channel's section.
struct Turn {
  static Vec3 at(float rho, float theta, float y) {
    return Vec3(0.5f - rho * std::cos(theta), y, -0.5f + rho * std::sin(theta));
  }
  // Points away from C, horizontally and with unit length.
  static Vec3 radial(float theta) { return Vec3(-std::cos(theta), 0, std::sin(theta)); }
  // Where the ray from C at angle theta leaves the unit square.
  static float exit(float theta) {
    // The limits avoid dividing by nearly zero at the two ends. The distance is 1 at 0 and 90
    // degrees and 1.414 at 45, the far corner.
    const float c = std::cos(theta), s = std::sin(theta);
    return std::min(c > 1e-6f ? 1.0f / c : 1e9f, s > 1e-6f ? 1.0f / s : 1e9f);
  }
};
// Looking straight down, the texture depends on position alone, so separately built tops and
// floors line up.
Vec2 planarUv(const Vec3& p) { return Vec2(p.x + 0.5f, p.z + 0.5f); }
}  // namespace

std::shared_ptr<Mesh> MeshBuilder::channelCurve(const ChannelProfile& p, int segments) {
  const float w = std::clamp(p.innerHalfWidth, 0.02f, 0.48f), f = std::clamp(p.floorY, -0.48f, 0.48f);
  const float H = 0.5f;
  const int S = std::max(2, segments + (segments % 2));  // even: the far corner is a vertex
  // At angle 0 these radii fall on x = w and x = -w, the groove edges of the straight channel, so
  // the two shapes join.
  const float rIn = 0.5f - w, rOut = 0.5f + w;
  MeshBuilder b("channel curve");
  auto theta = [&](int i) { return 0.5f * kPi * static_cast<float>(i) / S; };
  const Vec3 corner = Turn::at(0, 0, H);
  for (int i = 0; i < S; ++i) {
    const float t0 = theta(i), t1 = theta(i + 1);
    const float s0 = static_cast<float>(i) / S, s1 = static_cast<float>(i + 1) / S;
    // Inner bank top: a fan from the corner.
    {
      const Vec3 a = Turn::at(rIn, t0, H), c = Turn::at(rIn, t1, H);
      b.triangle(b.vertex(corner, kUp, planarUv(corner)), b.vertex(a, kUp, planarUv(a)), b.vertex(c, kUp, planarUv(c)),
                 kUp);
    }
    // Floor of the groove.
    {
      const Vec3 a = Turn::at(rIn, t0, f), c = Turn::at(rOut, t0, f), d = Turn::at(rOut, t1, f),
                 e = Turn::at(rIn, t1, f);
      b.quad(b.vertex(a, kUp, planarUv(a)), b.vertex(c, kUp, planarUv(c)), b.vertex(d, kUp, planarUv(d)),
             b.vertex(e, kUp, planarUv(e)), kUp);
    }
    // Groove walls: the inner one faces away from the corner, the outer one toward it.
    for (int side = 0; side < 2; ++side) {
      const float rr = side == 0 ? rIn : rOut;
      const float sign = side == 0 ? 1.0f : -1.0f;
      // Normals follow the angle at each end, so neighbouring steps agree and the wall is shaded
      // as a smooth curve.
      const Vec3 n0 = Turn::radial(t0) * sign, n1 = Turn::radial(t1) * sign;
      const float v0 = f + 0.5f;
      const std::uint32_t a = b.vertex(Turn::at(rr, t0, f), n0, Vec2(s0, v0));
      const std::uint32_t c = b.vertex(Turn::at(rr, t1, f), n1, Vec2(s1, v0));
      const std::uint32_t d = b.vertex(Turn::at(rr, t1, H), n1, Vec2(s1, 1));
      const std::uint32_t e = b.vertex(Turn::at(rr, t0, H), n0, Vec2(s0, 1));
      b.quad(a, c, d, e, Turn::radial(0.5f * (t0 + t1)) * sign);
    }
    // Outer bank top, out to the square's edge, and the outer wall there.
    {
      const Vec3 a = Turn::at(rOut, t0, H), c = Turn::at(Turn::exit(t0), t0, H), d = Turn::at(Turn::exit(t1), t1, H),
                 e = Turn::at(rOut, t1, H);
      b.quad(b.vertex(a, kUp, planarUv(a)), b.vertex(c, kUp, planarUv(c)), b.vertex(d, kUp, planarUv(d)),
             b.vertex(e, kUp, planarUv(e)), kUp);
      const Vec3 mid = (c + d) * 0.5f;
      // With an even count no step crosses the far corner, so the midpoint tells which side the
      // wall is on: x = -0.5 up to 45 degrees, z = 0.5 after it.
      const Vec3 n = std::abs(mid.x + 0.5f) < 1e-4f ? Vec3(-1, 0, 0) : Vec3(0, 0, 1);
      const Vec3 cl(c.x, -H, c.z), dl(d.x, -H, d.z);
      b.quad(b.vertex(cl, n, Vec2(s0, 0)), b.vertex(dl, n, Vec2(s1, 0)), b.vertex(d, n, Vec2(s1, 1)),
             b.vertex(c, n, Vec2(s0, 1)), n);
    }
  }
  // Bottom.
  rect(b, Vec3(-0.5f, -H, -0.5f), Vec3(1, 0, 0), Vec3(0, 0, 1), kDown, Vec2(0, 0), Vec2(1, 1));
  // End caps at the -z side (angle 0) and the +x side (90 degrees).
  for (int end = 0; end < 2; ++end) {
    const float t = end == 0 ? 0.0f : 0.5f * kPi;
    const Vec3 n = end == 0 ? Vec3(0, 0, -1) : Vec3(1, 0, 0);
    // Makes rho the distance along the cap from C, so one helper serves both ends.
    const Vec3 across = Turn::at(1, t, 0) - Turn::at(0, t, 0);  // unit, rho 0 -> 1
    auto capRect = [&](float r0, float r1, float y1) {
      rect(b, Turn::at(r0, t, -H), across * (r1 - r0), Vec3(0, y1 + H, 0), n, Vec2(r0, 0), Vec2(r1, y1 + 0.5f));
    };
    capRect(0, rIn, H);
    capRect(rIn, rOut, f);
    capRect(rOut, 1, H);
  }
  return b.build();
}

std::shared_ptr<Mesh> MeshBuilder::channelWaterStraight(const ChannelProfile& p) {
  const float w = std::clamp(p.innerHalfWidth, 0.02f, 0.48f);
  MeshBuilder b("channel water");
  // Only a surface seen from above, without sides. waterY is used as given, unlike the clamped
  // width.
  rect(b, Vec3(-w, p.waterY, -0.5f), Vec3(2 * w, 0, 0), Vec3(0, 0, 1), kUp, Vec2(0, 0), Vec2(1, 1));
  return b.build();
}

std::shared_ptr<Mesh> MeshBuilder::channelWaterCurve(const ChannelProfile& p, int segments) {
  const float w = std::clamp(p.innerHalfWidth, 0.02f, 0.48f);
  // Same rounding as in channelCurve(), so equal segment counts give the water the same straight
  // steps as the groove walls.
  const int S = std::max(2, segments + (segments % 2));
  const float rIn = 0.5f - w, rOut = 0.5f + w;
  MeshBuilder b("channel water curve");
  for (int i = 0; i <= S; ++i) {
    const float t = 0.5f * kPi * static_cast<float>(i) / S;
    // Radius 0.5 times the angle ends at about 0.785, against 1 on the straight piece, which keeps
    // the pattern at one scale along the middle.
    const float v = 0.5f * t;  // arc length along the middle of the groove
    // u is 1 on the inner side because that side meets x = +w of the straight water, where u is
    // also 1.
    b.vertex(Turn::at(rIn, t, p.waterY), kUp, Vec2(1, v));
    b.vertex(Turn::at(rOut, t, p.waterY), kUp, Vec2(0, v));
  }
  // Vertices lie in pairs, inner then outer. Neighbouring steps share them, since all normals
  // point up.
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(S); ++i) b.quad(2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2, kUp);
  return b.build();
}

}  // namespace fontanal::content
