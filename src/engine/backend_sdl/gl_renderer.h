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

// A new 1x1 white texture, sampled nearest: what untextured things draw
// with, in the 3D pass and in the UI (a current GL context needed).
unsigned newWhiteTexel();

// OpenGL 3.3 core renderer of the engine's draw list: a lit, textured pass
// with soft shadow-mapped sunlight, opaque things first (near to far, so the
// depth test spares hidden ground its shading), then transparent ones blended
// far to near, into a 4x multisampled framebuffer that is then shown.
//
// On a software rasteriser the light path is taken instead: no
// multisampling, one hardware-filtered shadow tap from a smaller map instead
// of a soft disc, a shader per case with no branches (such a rasteriser runs
// both sides of every branch for every pixel), and
// the 3D pass drawn at a lower internal resolution that follows the frame
// time (held near 60 fps), scaled up with a linear filter; the UI is still
// drawn at full resolution on top, so text stays sharp. Flat things are lit
// at their vertices (the shiny ones, water, per pixel), and the opaque things
// that stand still are drawn once into a kept picture that later frames copy
// (only what moves or changes is drawn over it). Needs a current GL context
// for its whole life.
class GlRenderer {
 public:
  enum class Path { Auto, Full, Light };  // Auto: Light on a software rasteriser
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Builds the shaders (the shadow map waits for the first frame that casts
  // a shadow); false with a reason on failure.
  bool init(std::string& why, int samples = 4, Path path = Path::Auto);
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
  // The same UI painted on the CPU: w x h pixels over `background`, rows
  // from the top, bytes B, G, R, A; false when it cannot be.
  std::function<bool(int w, int h, const Vec4& background, std::vector<std::uint8_t>& bgra)> paintOverlay;
  // Light path: the first frame, when it has nothing in 3D (the cover), is
  // the UI painted on the CPU and copied into the window. A software
  // rasteriser compiles each pipeline state before its first use, and the
  // UI's takes longer than painting it: the window shows the cover that much
  // sooner, and the compile moves to the second frame. Off for pictures that
  // are only read back.
  void setPaintFirstFrame(bool on) { paintFirstFrame_ = on; }

  struct Stats {
    int draws = 0;  // last frame, both passes
    int shadowDraws = 0;
    int culled = 0;       // last frame, left out of the camera pass (off screen)
    int triangles = 0;    // last frame, camera pass
    int kept = 0;         // last frame, opaque things copied from the kept picture, not drawn
    int keptBuilds = 0;   // since start, times the kept picture was drawn anew
    int painted = 0;      // since start, frames painted on the CPU (see setPaintFirstFrame)
    int meshUploads = 0;  // since start
    int textureUploads = 0;
    std::size_t cachedMeshes = 0;
    std::size_t cachedTextures = 0;
  };
  const Stats& stats() const { return stats_; }
  int samples() const { return samples_; }
  Path path() const { return path_; }
  // Share of the full width and height the 3D pass is drawn at (1 on the full path).
  float renderScale() const { return scale_; }
  // Light path: a fixed scale in (0, 1], or 0 to follow the frame time.
  void setRenderScale(float s);
  // Called before each frame that will be presented: the time since the last
  // one steers the light path's scale (renders for captures do not).
  void frameShown();
  // Side of the shadow map in texels; 0 until a frame has cast a shadow.
  int shadowMapSize() const { return shadowFbo_ ? shadowSize_ : 0; }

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
        specular, shininess, shadowStrength, unlit, useShadow, shadowTexel, shadowRadius, normalOffset, tex, shadow,
        shadowTaps, opaque;
  };

  const GpuMesh* meshFor(const std::shared_ptr<const Mesh>& m);
  unsigned textureFor(const std::shared_ptr<Texture>& t);
  void ensureTargets(int w, int h);
  void freeTargets();
  void shadowPass(const DrawList& list, const Vec3& lightDir, Mat4& lightViewProj, bool& any);
  bool ensureKept();
  bool buildPrograms(std::string& why);
  void copyScene(unsigned from, unsigned to);
  bool ensureShadowMap();

  struct LitProgram {
    GlShader shader;
    Uniforms u{};
    void lookUp();
  };
  // lit_ draws everything on the full path; the light path has a program per
  // case instead (shadowed, lit without shadows, unlit), lit at the vertices,
  // and the shiny ones lit at each pixel (their highlight is a small spot).
  LitProgram lit_, lightShadowed_, lightLit_, lightUnlit_, shinyShadowed_, shinyLit_;
  GlShader depth_, upscale_;
  int depthModel_ = -1, depthViewProj_ = -1;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  unsigned white_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 2048;
  float shadowTexelWorld_ = 0;
  Mat4 shadowViewProj_{1};
  std::uint64_t shadowSig_ = 0;
  bool shadowValid_ = false, shadowFailed_ = false;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  unsigned resolveFbo_ = 0, resolveColor_ = 0;
  // Light path below full scale: the 3D pass's colour as a texture, sampled
  // up into the window's framebuffer.
  unsigned sceneTex_ = 0, emptyVao_ = 0;
  int targetW_ = 0, targetH_ = 0, sceneW_ = 0, sceneH_ = 0;
  // Light path: the opaque things that stood still since the last frame,
  // drawn once into a kept picture (colour and depth) that later frames copy
  // instead of drawing them again; only what changed is drawn over it. The
  // signature covers every value those draws read, so the picture is drawn
  // anew the frame anything in it would look different.
  unsigned keptFbo_ = 0, keptColor_ = 0, keptDepth_ = 0;
  bool keptValid_ = false, keptFailed_ = false;
  std::uint64_t keptSig_ = 0, lastStillSig_ = 0;
  std::vector<std::uint64_t> lastKeys_;  // last frame's opaque things, sorted
  Path path_ = Path::Full;
  float scale_ = 1.0f, fixedScale_ = 0.0f;
  double framePeriod_ = 0;  // smoothed seconds between frames that drew everything
  bool lastDrewAll_ = true;
  bool programsBuilt_ = false, programsFailed_ = false;
  bool paintFirstFrame_ = false;
  bool presentPainted(int w, int h, const Vec4& background);
  bool pictureInWindow_ = false;  // last frame: no 3D, drawn straight into the window
  double lastFrameAt_ = 0;
  int sinceScaleStep_ = 0;
  int samples_ = 0, wantSamples_ = 4;
  float maxAniso_ = 0;
  bool ready_ = false, rendered_ = false;
  std::uint64_t frames_ = 0;
  Stats stats_;
};

}  // namespace fontanal::engine
