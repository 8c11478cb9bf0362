#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/mesh.h"

namespace fontanal::content {

// Cross-section of a channel (a U-shaped trough) in the unit cube
// [-0.5, 0.5]^3, so a template scales it to a piece: x across, y up, and the
// water runs along z (straight) or round a quarter turn (curve).
struct ChannelProfile {
  float innerHalfWidth = 0.27f;  // half the width of the groove
  float floorY = 0.12f;          // top of the groove's floor (the top of the block is 0.5)
  float waterY = 0.36f;          // height of the water surface
};

// Builds meshes vertex by vertex, and makes the game's shapes. Every shape is
// centred on the origin; closed shapes wind outward (see engine::Mesh).
class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name = {});

  std::uint32_t vertex(const engine::Vec3& p, const engine::Vec3& n, const engine::Vec2& uv = engine::Vec2(0),
                       const engine::Vec4& color = engine::Vec4(1));
  // A triangle turned so that it faces `facing` (its winding is fixed up).
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const engine::Vec3& facing);
  // Quad a-b-c-d in order round its edge, facing `facing`.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const engine::Vec3& facing);
  // Later triangles go into a new submesh (drawn with the next material).
  void beginSubmesh();
  // Adds another mesh's triangles, moved by m, into the current submesh.
  void append(const engine::Mesh& mesh, const engine::Mat4& m = engine::Mat4(1));
  std::shared_ptr<engine::Mesh> build();

  // ---- shapes
  static std::shared_ptr<engine::Mesh> box(const engine::Vec3& size);
  // A box with rounded edges of the given radius; segments = steps over each
  // half of an edge's quarter turn. With topSubmesh the upper face (and the
  // upper half of its edges) is submesh 1, the rest submesh 0: grass over
  // earth. uvUnit 0 stretches the texture once over each face; otherwise it
  // repeats every uvUnit units (a big box keeps its texture's grain).
  // It carries a stand-in for software rasterisers (Mesh::light): one
  // segment fewer, or at one segment a flat chamfer (44 triangles in place
  // of 108; the texture stretches over the narrow chamfers).
  static std::shared_ptr<engine::Mesh> roundedBox(const engine::Vec3& size, float radius, int segments = 2,
                                                  bool topSubmesh = false, float uvUnit = 0.0f);
  // The box with each rounded edge cut by one flat chamfer, its normals
  // turning across it as the rounding's do; one submesh.
  static std::shared_ptr<engine::Mesh> chamferedBox(const engine::Vec3& size, float radius, float uvUnit = 0.0f);
  // Horizontal, facing up; uv spans `tiles` repeats across it.
  static std::shared_ptr<engine::Mesh> plane(const engine::Vec2& size, const engine::Vec2& tiles = engine::Vec2(1),
                                             int divisions = 1);
  // Flat disc facing up.
  static std::shared_ptr<engine::Mesh> disc(float radius, int segments = 24);
  static std::shared_ptr<engine::Mesh> cylinder(float radius, float height, int segments = 20);
  static std::shared_ptr<engine::Mesh> sphere(float radius, int segments = 20, int rings = 12);
  // Revolves a profile of (radius, y) points about the y axis. The profile
  // runs from the bottom centre outward and up, so its outside is on the
  // right of the walk. smoothProfile shares normals between profile steps.
  static std::shared_ptr<engine::Mesh> lathe(const std::vector<engine::Vec2>& profile, int segments, bool smoothProfile,
                                             std::string name);
  // A round basin in the unit cube: rim of the given thickness, floor at floorY.
  // From 18 sides up it carries a stand-in with a third fewer (Mesh::light).
  static std::shared_ptr<engine::Mesh> fountainBasin(float rim = 0.08f, float floorY = -0.25f, int segments = 24);
  // Straight channel along z, open at both ends.
  static std::shared_ptr<engine::Mesh> channelStraight(const ChannelProfile& p = {});
  // Quarter-turn channel joining the -z side to the +x side, turning about
  // the corner (+0.5, -0.5); the outer walls are the cube's -x and +z faces.
  static std::shared_ptr<engine::Mesh> channelCurve(const ChannelProfile& p = {}, int segments = 8);
  // The water surfaces of those channels; v runs along the flow (one unit of
  // v per unit of length) so scrolling the texture offset's y moves the water.
  static std::shared_ptr<engine::Mesh> channelWaterStraight(const ChannelProfile& p = {});
  static std::shared_ptr<engine::Mesh> channelWaterCurve(const ChannelProfile& p = {}, int segments = 8);

 private:
  std::shared_ptr<engine::Mesh> mesh_;
  std::uint32_t submeshStart_ = 0;
};

}  // namespace fontanal::content
