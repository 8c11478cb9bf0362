#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend_sdl/gl_shader.h"
#include "engine/math.h"

namespace fontanal::engine {

class Engine;
class Mesh;
class Texture;
struct DrawList;

// OpenGL 3.3 core renderer of the engine's draw list: a lit, textured pass
// with soft shadow-mapped sunlight, opaque things first, then transparent
// ones blended far to near, into a 4x multisampled framebuffer (single
// sampled on a software rasteriser) that is then shown. Needs a current GL
// context for its whole life.
class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Builds shaders and the shadow map; false with a reason on failure.
  bool init(std::string& why, int samples = 4);
  // Draws the engine's current state at width x height pixels into the
  // window's framebuffer (not yet presented).
  void render(const Engine& engine, int width, int height);
  // The last rendered frame, RGBA8 rows bottom first (GL's order); false
  // before the first frame.
  bool readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h);
  // Frees the GPU copies of meshes and textures nothing holds any more
  // (after a scene load); a mesh or texture still alive keeps its copy.
  void dropUnusedCaches();
  // Waits for the GPU (benchmarks).
  void finish();

  // Called after the 3D pass with the frame's framebuffer bound, viewport
  // w x h, depth test off and alpha blending on: the UI draws here.
  std::function<void(int w, int h)> drawOverlay;

  struct Stats {
    int draws = 0;             // last frame, both passes
    int shadowDraws = 0;
    int meshUploads = 0;       // since start
    int textureUploads = 0;
    std::size_t cachedMeshes = 0;
    std::size_t cachedTextures = 0;
  };
  const Stats& stats() const { return stats_; }
  int samples() const { return samples_; }
  int shadowMapSize() const { return shadowSize_; }

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    std::uint64_t version = 0;
    unsigned vao = 0, vbo = 0, ebo = 0;
  };
  struct GpuTexture {
    std::weak_ptr<const Texture> owner;
    std::uint64_t version = 0;
    unsigned id = 0;
  };
  struct Uniforms {
    int model, viewProj, normalMat, lightViewProj, uvST, color, lightDir, lightColor, sky, ground, emission, eye,
        specular, shininess, shadowStrength, unlit, useShadow, shadowTexel, shadowRadius, normalOffset, tex, shadow;
  };

  const GpuMesh* meshFor(const std::shared_ptr<const Mesh>& m);
  unsigned textureFor(const std::shared_ptr<Texture>& t);
  void ensureTargets(int w, int h);
  void freeTargets();
  void shadowPass(const DrawList& list, const Vec3& lightDir, Mat4& lightViewProj, bool& any);

  GlShader lit_, depth_;
  Uniforms u_{};
  int depthModel_ = -1, depthViewProj_ = -1;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  unsigned white_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 2048;
  float shadowTexelWorld_ = 0;
  Mat4 shadowViewProj_{1};
  std::uint64_t shadowSig_ = 0;
  bool shadowValid_ = false;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  unsigned resolveFbo_ = 0, resolveColor_ = 0;
  int targetW_ = 0, targetH_ = 0;
  int samples_ = 0, wantSamples_ = 4;
  float maxAniso_ = 0;
  bool ready_ = false, rendered_ = false;
  std::uint64_t frames_ = 0;
  Stats stats_;
};

}  // namespace fontanal::engine
