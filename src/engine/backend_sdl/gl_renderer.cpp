#include "engine/backend_sdl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/directional_light.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace fontanal::engine {

namespace {

// What the vertex shaders of both paths take: the mesh's vertex and the
// draw's matrices; each is "#version", these, then its body.
const char* kVsInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
uniform float uNormalOffset;
)";

const char* kLitVs = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPos;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  vWorld = w.xyz;
  vNormal = n;
  vUv = aUv * uUvST.xy + uUvST.zw;
  vColor = aColor;
  // Looking the shadow up a little off the surface keeps lit faces free of acne.
  vLightPos = uLightViewProj * vec4(w.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * w;
}
)";

// What the lit fragment shaders of both paths take from the vertex stage and
// the material; each program is "#version", its defines, these, then its body.
const char* kLitFsInputs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPos;
out vec4 oColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEmission;
uniform vec3 uEye;
uniform float uSpecular;
uniform float uShininess;
uniform float uShadowStrength;
)";

const char* kLitFs = R"(
uniform int uUnlit;
uniform int uUseShadow;
uniform vec2 uShadowTexel;
uniform float uShadowRadius;
uniform int uShadowTaps;

const vec2 kDisk[12] = vec2[](
  vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
  vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893),
  vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));

float visibility() {
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  // The light path: one comparison, which the linear filter turns into four.
  if (uShadowTaps == 1) return texture(uShadow, vec3(p.xy, p.z - 0.0008));
  // Twelve bilinear comparisons over a disc, turned a different way at each
  // pixel so a wide disc gives a fine grain rather than bands: soft edges.
  float a = 6.2831853 * fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  mat2 turn = mat2(cos(a), sin(a), -sin(a), cos(a));
  // Four taps round the rim first: where they agree the point is well inside
  // light or shadow and the rest would change nothing.
  vec2 r = uShadowTexel * uShadowRadius;
  float z = p.z - 0.0008;
  float sum = 0.0;
  for (int i = 0; i < 4; ++i) sum += texture(uShadow, vec3(p.xy + turn * kDisk[i * 3] * r, z));
  if (sum < 0.001 || sum > 3.999) return sum * 0.25;
  for (int i = 0; i < 12; ++i)
    if (i % 3 != 0) sum += texture(uShadow, vec3(p.xy + turn * kDisk[i] * r, z));
  return sum / 12.0;
}

void main() {
  vec4 base = texture(uTex, vUv) * uColor * vColor;
  if (uUnlit == 1) {
    oColor = vec4(base.rgb + uEmission, base.a);
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, uLightDir), 0.0);
  float vis = 1.0;
  if (uUseShadow == 1 && ndl > 0.0) vis = mix(1.0, visibility(), uShadowStrength);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 v = normalize(uEye - vWorld);
  vec3 h = normalize(uLightDir + v);
  float shine = ndl > 0.0 ? pow(max(dot(n, h), 0.0), uShininess) * uSpecular : 0.0;
  vec3 c = base.rgb * (ambient + uLightColor * ndl * vis) + uLightColor * shine * vis + uEmission;
  oColor = vec4(c, base.a);
}
)";

// The light path lights at the vertices: a software rasteriser pays for
// every per-pixel normalize and power, and the board is flat faces, whose
// normal (and so ambient and diffuse light) is the same at every pixel
// anyway. What differs is the highlight, weak on everything but water, which
// keeps the per-pixel shader below. The signed terms are passed so a face
// seen from behind (double-sided things) is lit as the full shader lights it.
const char* kLightVs = R"(
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform float uSpecular;
uniform float uShininess;
out vec2 vUv;
out vec4 vColor;
out vec3 vLightPos;
out vec2 vLight;  // n.l and n.y, signed
out vec2 vShine;  // the highlight seen from the front and from behind
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  vUv = aUv * uUvST.xy + uUvST.zw;
  vColor = aColor;
  vec4 lp = uLightViewProj * vec4(w.xyz + n * uNormalOffset, 1.0);
  vLightPos = lp.xyz / lp.w * 0.5 + 0.5;
  float d = dot(n, uLightDir);
  vec3 h = normalize(uLightDir + normalize(uEye - w.xyz));
  float nh = dot(n, h);
  vShine = uSpecular * vec2(d > 0.0 ? pow(max(nh, 0.0), uShininess) : 0.0,
                            d < 0.0 ? pow(max(-nh, 0.0), uShininess) : 0.0);
  vLight = vec2(d, n.y);
  gl_Position = uViewProj * w;
}
)";

// Built once per variant (UNLIT, SHADOW): a software rasteriser runs both
// sides of every branch for every pixel, so nothing here branches on a
// uniform; one hardware-filtered shadow tap.
const char* kLightFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vLightPos;
in vec2 vLight;
in vec2 vShine;
out vec4 oColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec4 uColor;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEmission;
uniform float uShadowStrength;
uniform float uOpaque;  // 1 for opaque things: the picture's alpha stays 1 for the upscale

void main() {
  vec4 base = texture(uTex, vUv) * uColor * vColor;
  float a = max(base.a, uOpaque);
#ifdef UNLIT
  oColor = vec4(base.rgb + uEmission, a);
#else
  vec2 l = gl_FrontFacing ? vLight : -vLight;
  float shine = gl_FrontFacing ? vShine.x : vShine.y;
  float vis = 1.0;
#ifdef SHADOW
  vec3 p = vLightPos;
  float s = texture(uShadow, vec3(p.xy, p.z - 0.0008));
  bool outside = p.z >= 1.0 || any(lessThanEqual(p.xy, vec2(0.0))) || any(greaterThanEqual(p.xy, vec2(1.0)));
  vis = mix(1.0, outside ? 1.0 : s, uShadowStrength);
#endif
  vec3 ambient = mix(uGround, uSky, l.y * 0.5 + 0.5);
  vec3 c = base.rgb * (ambient + uLightColor * max(l.x, 0.0) * vis) + uLightColor * shine * vis + uEmission;
  oColor = vec4(c, a);
#endif
}
)";

// The shiny things on the light path: lit at each pixel, as the full
// shader does, with its one-tap shadow.
const char* kShinyFs = R"(
uniform float uOpaque;

void main() {
  vec4 base = texture(uTex, vUv) * uColor * vColor;
  float a = max(base.a, uOpaque);
  vec3 n = normalize(vNormal);
  n = gl_FrontFacing ? n : -n;
  float ndl = max(dot(n, uLightDir), 0.0);
  float vis = 1.0;
#ifdef SHADOW
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  float s = texture(uShadow, vec3(p.xy, p.z - 0.0008));
  bool outside = p.z >= 1.0 || any(lessThanEqual(p.xy, vec2(0.0))) || any(greaterThanEqual(p.xy, vec2(1.0)));
  vis = mix(1.0, outside ? 1.0 : s, uShadowStrength);
#endif
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 v = normalize(uEye - vWorld);
  vec3 h = normalize(uLightDir + v);
  float shine = ndl > 0.0 ? pow(max(dot(n, h), 0.0), uShininess) * uSpecular : 0.0;
  vec3 c = base.rgb * (ambient + uLightColor * ndl * vis) + uLightColor * shine * vis + uEmission;
  oColor = vec4(c, a);
}
)";

// A highlight this strong or stronger is drawn per pixel on the light path.
constexpr float kShinySpecular = 0.3f;

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// The light path's upscale: one triangle over the whole screen sampling the
// smaller 3D picture with a linear filter.
const char* kUpscaleVs = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A plain copy, alpha and all (the light path keeps it 1: the clear, opaque
// things and blending over them): a quad the software rasteriser copies on
// its fast path.
const char* kUpscaleFs = R"(#version 330 core
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uScene;
void main() { oColor = texture(uScene, vUv); }
)";

constexpr GLsizei kStride = 12 * sizeof(float);

// A 64-bit signature over plain values, a word at a time.
struct Signature {
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  void add(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    while (n > 0) {
      std::uint64_t w = 0;
      const std::size_t k = std::min<std::size_t>(n, 8);
      std::memcpy(&w, b, k);
      h = (h ^ w) * 0xff51afd7ed558ccdull;
      h ^= h >> 29;
      b += k;
      n -= k;
    }
  }
  template <class T>
  void add(const T& v) {
    add(&v, sizeof v);
  }
};

// Everything a lit draw of the item reads that can change from frame to frame.
std::uint64_t drawKey(const DrawItem& it) {
  Signature s;
  const Mesh* mesh = it.mesh.get();
  const Material* m = it.material.get();
  s.add(mesh);
  s.add(mesh->version());
  s.add(it.submesh);
  s.add(it.world);
  s.add(it.uvOffset);
  s.add(it.uvScale);
  s.add(m);
  s.add(m->color);
  s.add(m->emission);
  s.add(m->specular);
  s.add(m->shininess);
  const std::uint8_t flags = (m->unlit ? 1 : 0) | (m->doubleSided ? 2 : 0) | (it.transparent ? 4 : 0);
  s.add(flags);
  const Texture* t = m->mainTexture && m->mainTexture->valid() ? m->mainTexture.get() : nullptr;
  s.add(t);
  if (t) s.add(t->version());
  return s.h;
}

template <class T, class U>
bool sameOwner(const std::weak_ptr<T>& w, const std::shared_ptr<U>& s) {
  return !w.expired() && !w.owner_before(s) && !s.owner_before(w);
}

// A new render buffer of that format and size; samples 0 is a plain one.
GLuint newRenderbuffer(GLenum format, int w, int h, int samples = 0) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  return rb;
}

}  // namespace

unsigned newWhiteTexel() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return tex;
}

GlRenderer::~GlRenderer() {
  if (!ready_) return;
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
  glDeleteVertexArrays(1, &emptyVao_);
  freeTargets();
}

void GlRenderer::LitProgram::lookUp() {
  u.model = shader.uniform("uModel");
  u.viewProj = shader.uniform("uViewProj");
  u.normalMat = shader.uniform("uNormalMat");
  u.lightViewProj = shader.uniform("uLightViewProj");
  u.uvST = shader.uniform("uUvST");
  u.color = shader.uniform("uColor");
  u.lightDir = shader.uniform("uLightDir");
  u.lightColor = shader.uniform("uLightColor");
  u.sky = shader.uniform("uSky");
  u.ground = shader.uniform("uGround");
  u.emission = shader.uniform("uEmission");
  u.eye = shader.uniform("uEye");
  u.specular = shader.uniform("uSpecular");
  u.shininess = shader.uniform("uShininess");
  u.shadowStrength = shader.uniform("uShadowStrength");
  u.unlit = shader.uniform("uUnlit");
  u.useShadow = shader.uniform("uUseShadow");
  u.shadowTexel = shader.uniform("uShadowTexel");
  u.shadowRadius = shader.uniform("uShadowRadius");
  u.normalOffset = shader.uniform("uNormalOffset");
  u.tex = shader.uniform("uTex");
  u.shadow = shader.uniform("uShadow");
  u.shadowTaps = shader.uniform("uShadowTaps");
  u.opaque = shader.uniform("uOpaque");
}

bool GlRenderer::init(std::string& why, int samples, Path path) {
  wantSamples_ = samples;
  // Mesa's software rasteriser pays for every sample and every shadow tap on
  // the CPU: it takes the light path unless told otherwise.
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool software = r && (std::strstr(r, "llvmpipe") || std::strstr(r, "softpipe"));
  path_ = path == Path::Auto ? (software ? Path::Light : Path::Full) : path;
  if (software || path_ == Path::Light) wantSamples_ = 0;
  // Start a little under full size; the frame time takes it from there.
  scale_ = path_ == Path::Light ? (fixedScale_ > 0 ? fixedScale_ : 0.75f) : 1.0f;
  // A quarter of the shadow map's texels: a redraw (a piece on the move)
  // costs the rasteriser a quarter, and the 3D pass's own pixels are coarser
  // than the map's anyway.
  if (path_ == Path::Light) shadowSize_ = 1024;
  // The full path builds its programs now; the light path at the first frame
  // with anything in 3D: the cover and the menus draw none, and each program
  // is a compile (the costlier on an empty shader cache) before the first
  // frame a software rasteriser shows.
  if (path_ == Path::Full && !buildPrograms(why)) return false;
  glGenVertexArrays(1, &emptyVao_);

  white_ = newWhiteTexel();

  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso_);
  ready_ = true;
  return true;
}

// Only the programs of the path taken: neither path draws with the other's.
bool GlRenderer::buildPrograms(std::string& why) {
  if (programsBuilt_) return true;
  const std::string head = "#version 330 core\n";
  if (!depth_.build(kDepthVs, kDepthFs, why)) return false;
  if (path_ == Path::Full) {
    if (!lit_.shader.build((head + kVsInputs + kLitVs).c_str(), (head + kLitFsInputs + kLitFs).c_str(), why))
      return false;
    lit_.lookUp();
  } else {
    if (!upscale_.build(kUpscaleVs, kUpscaleFs, why)) return false;
    const std::string variants[5] = {head + "#define SHADOW\n" + kLightFs, head + kLightFs,
                                     head + "#define UNLIT\n" + kLightFs,
                                     head + "#define SHADOW\n" + kLitFsInputs + kShinyFs,
                                     head + kLitFsInputs + kShinyFs};
    LitProgram* programs[5] = {&lightShadowed_, &lightLit_, &lightUnlit_, &shinyShadowed_, &shinyLit_};
    for (int k = 0; k < 5; ++k) {
      const std::string vs = head + kVsInputs + (k < 3 ? kLightVs : kLitVs);
      if (!programs[k]->shader.build(vs.c_str(), variants[k].c_str(), why)) return false;
      programs[k]->lookUp();
    }
  }
  depthModel_ = depth_.uniform("uModel");
  depthViewProj_ = depth_.uniform("uViewProj");
  programsBuilt_ = true;
  return true;
}

// Made at the first frame that casts a shadow, not at start: the cover and
// the menus never need one, and its depth texture is megabytes inside the driver.
bool GlRenderer::ensureShadowMap() {
  if (shadowFbo_) return true;
  if (shadowFailed_) return false;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    // Drawn without shadows from then on rather than not at all.
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    shadowFbo_ = shadowTex_ = 0;
    shadowFailed_ = true;
  }
  return ok;
}

// The kept picture's colour and depth, the 3D pass's size; made at the first
// frame that keeps one.
bool GlRenderer::ensureKept() {
  if (keptFbo_) return true;
  if (keptFailed_) return false;
  keptColor_ = newRenderbuffer(GL_RGBA8, sceneW_, sceneH_);
  keptDepth_ = newRenderbuffer(GL_DEPTH_COMPONENT24, sceneW_, sceneH_);
  glGenFramebuffers(1, &keptFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, keptDepth_);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  if (!ok) {
    // Everything is drawn every frame then, as before.
    glDeleteFramebuffers(1, &keptFbo_);
    glDeleteRenderbuffers(1, &keptColor_);
    glDeleteRenderbuffers(1, &keptDepth_);
    keptFbo_ = keptColor_ = keptDepth_ = 0;
    keptFailed_ = true;
  }
  return ok;
}

// Colour and depth, pixel for pixel, between two framebuffers of the 3D pass's size.
void GlRenderer::copyScene(unsigned from, unsigned to) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
}

void GlRenderer::freeTargets() {
  if (keptFbo_) glDeleteFramebuffers(1, &keptFbo_);
  if (keptColor_) glDeleteRenderbuffers(1, &keptColor_);
  if (keptDepth_) glDeleteRenderbuffers(1, &keptDepth_);
  keptFbo_ = keptColor_ = keptDepth_ = 0;
  keptValid_ = false;
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  if (sceneTex_) glDeleteTextures(1, &sceneTex_);
  sceneFbo_ = sceneColor_ = sceneDepth_ = resolveFbo_ = resolveColor_ = sceneTex_ = 0;
  targetW_ = targetH_ = sceneW_ = sceneH_ = 0;
}

void GlRenderer::setRenderScale(float s) {
  fixedScale_ = s > 0 ? std::min(s, 1.0f) : 0.0f;
  if (path_ == Path::Light && fixedScale_ > 0) scale_ = fixedScale_;
}

void GlRenderer::frameShown() {
  using clock = std::chrono::steady_clock;
  const double now = std::chrono::duration<double>(clock::now().time_since_epoch()).count();
  const double dt = lastFrameAt_ > 0 ? now - lastFrameAt_ : 0;
  lastFrameAt_ = now;
  if (path_ != Path::Light || fixedScale_ > 0) return;
  // Loading hitches and paused windows say nothing of the drawing cost.
  if (dt <= 0 || dt > 0.1) return;
  // Only frames that drew the whole 3D pass say what drawing costs: one that
  // copied the kept picture of a still board is cheap at any scale, and
  // steering by it would leave the scale too high for the first frame the
  // board turns or a piece is carried.
  if (!lastDrewAll_) return;
  framePeriod_ = framePeriod_ > 0 ? framePeriod_ * 0.9 + dt * 0.1 : dt;
  // Steps of an eighth of the size at most every half second, between half
  // and full size: a frame of 60 fps with some room, never a visible pump.
  if (++sinceScaleStep_ < 30) return;
  float next = scale_;
  if (framePeriod_ > 1.0 / 57.0)
    next = std::max(0.5f, scale_ - 0.125f);
  else if (framePeriod_ < 1.0 / 75.0)
    next = std::min(1.0f, scale_ + 0.125f);
  if (next != scale_) {
    scale_ = next;
    sinceScaleStep_ = 0;
  }
}

void GlRenderer::ensureTargets(int w, int h) {
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale_)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale_)));
  if (w == targetW_ && h == targetH_ && sw == sceneW_ && sh == sceneH_ && sceneFbo_) return;
  freeTargets();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Multisampling where the driver has it; a single sample otherwise.
  const bool scaled = sw != w || sh != h;
  for (int s : {scaled ? 0 : std::min(wantSamples_, static_cast<int>(maxSamples)), 0}) {
    if (s < 0) continue;
    if (scaled) {
      // Drawn smaller, then sampled up to the screen: a texture.
      glGenTextures(1, &sceneTex_);
      glBindTexture(GL_TEXTURE_2D, sceneTex_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
      sceneColor_ = newRenderbuffer(GL_RGBA8, sw, sh, s);
    }
    sceneDepth_ = newRenderbuffer(GL_DEPTH_COMPONENT24, sw, sh, s);
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    if (scaled)
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
    else
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
      samples_ = s;
      break;
    }
    freeTargets();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  targetW_ = w;
  targetH_ = h;
  sceneW_ = sw;
  sceneH_ = sh;
}

const GlRenderer::GpuMesh* GlRenderer::meshFor(const std::shared_ptr<const Mesh>& m) {
  GpuMesh& g = meshes_[m.get()];
  if (sameOwner(g.owner, m) && g.version == m->version()) return &g;
  // New, edited, or a freed mesh's address taken by a new one: upload.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  const std::size_t n = m->positions.size();
  std::vector<float> data;
  data.reserve(n * 12);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& p = m->positions[i];
    const Vec3& nn = m->normals[i];
    const Vec2 uv = m->uvs.empty() ? Vec2(0) : m->uvs[i];
    const Vec4 c = m->colors.empty() ? Vec4(1) : m->colors[i];
    data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(std::uint32_t)),
               m->indices.data(), GL_STATIC_DRAW);
  const int sizes[4] = {3, 3, 2, 4};
  std::size_t off = 0;
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(off));
    off += static_cast<std::size_t>(sizes[a]) * sizeof(float);
  }
  glBindVertexArray(0);
  g.owner = m;
  g.version = m->version();
  stats_.meshUploads++;
  return &g;
}

unsigned GlRenderer::textureFor(const std::shared_ptr<Texture>& t) {
  if (!t || !t->valid()) return white_;
  GpuTexture& g = textures_[t.get()];
  if (sameOwner(g.owner, t) && g.version == t->version()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
  const bool linear = t->filter == Texture::Filter::Linear;
  // The light path reads one mip level, not two, and no anisotropic taps:
  // each costs a software rasteriser as much as the rest of the shading.
  const GLint mipFilter = path_ == Path::Light ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  if (t->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  t->mipmaps ? (linear ? mipFilter : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = t->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Ground seen at a low angle stays crisp with anisotropic filtering.
  if (maxAniso_ > 1 && t->mipmaps && linear && path_ == Path::Full)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(8.0f, maxAniso_));
  g.owner = t;
  g.version = t->version();
  stats_.textureUploads++;
  return g.id;
}

void GlRenderer::dropUnusedCaches() {
  if (!ready_) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  stats_.cachedMeshes = meshes_.size();
  stats_.cachedTextures = textures_.size();
}

void GlRenderer::shadowPass(const DrawList& list, const Vec3& lightDir, Mat4& lightViewProj, bool& any) {
  any = false;
  Vec3 lo(1e30f), hi(-1e30f), allLo(1e30f), allHi(-1e30f);
  for (std::size_t i = 0; i < list.opaqueCount; ++i) {
    const DrawItem& it = list.items[i];
    allLo = glm::min(allLo, it.worldMin);
    allHi = glm::max(allHi, it.worldMax);
    if (!it.castShadows) continue;
    lo = glm::min(lo, it.worldMin);
    hi = glm::max(hi, it.worldMax);
    any = true;
  }
  if (!any || !ensureShadowMap()) {
    any = false;
    return;
  }
  // Nothing that casts or receives moved, and the light stands still: last
  // frame's shadow map still holds (a board at rest redraws no shadows).
  Signature sig;
  sig.add(lightDir);
  // Only casters draw into the map; the receivers only bound its depth range,
  // so they count by that box, coarsely: confetti or a marker moving over a
  // board at rest then costs no shadow redraw.
  const glm::ivec3 recvLo = glm::ivec3(glm::floor(allLo / 16.0f)), recvHi = glm::ivec3(glm::ceil(allHi / 16.0f));
  sig.add(recvLo);
  sig.add(recvHi);
  // The casters as a set, whatever their order: the list is sorted by
  // distance from the camera, so turning the board reorders it while no
  // shadow changes.
  std::uint64_t casters = 0;
  for (std::size_t i = 0; i < list.opaqueCount; ++i) {
    const DrawItem& it = list.items[i];
    if (!it.castShadows) continue;
    Signature one;
    one.add(it.mesh.get());
    one.add(it.mesh->version());
    one.add(it.submesh);
    one.add(it.world);
    casters += one.h;
  }
  sig.add(casters);
  if (shadowValid_ && sig.h == shadowSig_) {
    lightViewProj = shadowViewProj_;
    return;
  }
  // Fit the light's box to the casters across the light (a shadow never
  // leaves its caster's outline seen from the light) and to everything
  // along it (receivers lie further on).
  const Vec3 centre = (lo + hi) * 0.5f;
  const float radius = glm::length(hi - lo) * 0.5f + 1.0f;
  const Vec3 up = std::abs(lightDir.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 view = glm::lookAt(centre - lightDir * radius * 2.0f, centre, up);
  Vec3 cl(1e30f), ch(-1e30f), zl(1e30f), zh(-1e30f);
  for (int k = 0; k < 8; ++k) {
    const Vec3 c((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
    const Vec3 a((k & 1) ? allHi.x : allLo.x, (k & 2) ? allHi.y : allLo.y, (k & 4) ? allHi.z : allLo.z);
    const Vec3 vc = Vec3(view * Vec4(c, 1)), va = Vec3(view * Vec4(a, 1));
    cl = glm::min(cl, vc);
    ch = glm::max(ch, vc);
    zl = glm::min(zl, va);
    zh = glm::max(zh, va);
  }
  const float margin = 1.0f;
  const float nearD = -ch.z - margin, farD = -std::min(cl.z, zl.z) + margin;
  const Mat4 proj = glm::ortho(cl.x - margin, ch.x + margin, cl.y - margin, ch.y + margin, nearD, farD);
  lightViewProj = proj * view;
  shadowViewProj_ = lightViewProj;
  shadowSig_ = sig.h;
  shadowValid_ = true;
  shadowTexelWorld_ = (std::max(ch.x - cl.x, ch.y - cl.y) + 2 * margin) / static_cast<float>(shadowSize_);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);  // open shapes (a channel's groove) cast from either side
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  depth_.use();
  glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &lightViewProj[0][0]);
  for (std::size_t i = 0; i < list.opaqueCount; ++i) {
    const DrawItem& it = list.items[i];
    if (!it.castShadows) continue;
    const GpuMesh* g = meshFor(it.mesh);
    const Submesh s = it.mesh->submesh(it.submesh);
    glUniformMatrix4fv(depthModel_, 1, GL_FALSE, &it.world[0][0]);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(s.first) * sizeof(std::uint32_t)));
    stats_.shadowDraws++;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::render(const Engine& engine, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  stats_.draws = stats_.shadowDraws = stats_.culled = stats_.triangles = stats_.kept = 0;
  ensureTargets(width, height);
  DrawList list = collectDrawList(engine);
  const Camera* cam = list.camera;
  if (!list.items.empty() && !programsBuilt_) {
    std::string why;
    if (programsFailed_ || !buildPrograms(why)) {
      // Drawn without the 3D from then on, the UI still shown.
      if (!programsFailed_) std::cerr << "renderer: " << why << "\n";
      programsFailed_ = true;
      list.items.clear();
      list.opaqueCount = 0;
    }
  }
  if (path_ == Path::Light)
    // Meshes with a lighter stand-in draw that instead (rounded boxes with
    // fewer bevel steps): the rasteriser pays for every triangle, in both passes.
    for (DrawItem& it : list.items)
      if (it.mesh->light && it.submesh < it.mesh->light->submeshCount()) it.mesh = it.mesh->light;
  if (path_ == Path::Light && cam) {
    // Opaque things by their far end, not their centre: the ground and the
    // plinth then come after everything standing on them, and the depth test
    // spares the hidden parts their shading. (The full path keeps the
    // centre order, so its picture stays exactly as it was.)
    const Vec3 eye = cam->transform()->position(), fwd = cam->transform()->forward();
    const auto farEnd = [&](const DrawItem& it) {
      float d = -1e30f;
      for (int k = 0; k < 8; ++k) {
        const Vec3 c((k & 1) ? it.worldMax.x : it.worldMin.x, (k & 2) ? it.worldMax.y : it.worldMin.y,
                     (k & 4) ? it.worldMax.z : it.worldMin.z);
        d = std::max(d, glm::dot(c - eye, fwd));
      }
      return d;
    };
    std::vector<std::pair<float, std::size_t>> order(list.opaqueCount);
    for (std::size_t i = 0; i < list.opaqueCount; ++i) order[i] = {farEnd(list.items[i]), i};
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DrawItem> opaque;
    opaque.reserve(list.opaqueCount);
    for (const auto& [d, i] : order) opaque.push_back(std::move(list.items[i]));
    std::move(opaque.begin(), opaque.end(), list.items.begin());
  }

  Vec3 lightDir = glm::normalize(Vec3(0.35f, -0.8f, 0.45f));
  Vec3 lightColor(0.9f), sky(0.5f, 0.54f, 0.6f);
  float shadowStrength = 0.65f, softness = 0.35f;
  bool shadows = true;
  if (const DirectionalLight* l = list.light) {
    lightDir = l->direction();
    lightColor = l->color * l->intensity;
    sky = l->ambientColor;
    shadowStrength = l->shadowStrength;
    shadows = l->shadows;
    softness = l->shadowSoftness;
  }
  // The ground side of the sky light: darker and a little warm, as if bounced.
  const Vec3 ground = sky * Vec3(0.72f, 0.66f, 0.6f);

  Mat4 lightViewProj(1);
  bool anyShadow = false;
  if (shadows && shadowStrength > 0) shadowPass(list, lightDir, lightViewProj, anyShadow);

  const Vec4 bg = cam ? cam->backgroundColor : Vec4(0.2f, 0.2f, 0.22f, 1);
  // Nothing in 3D on the light path (the cover, the menus): the window is
  // cleared to the background and the UI drawn straight into it. The same
  // picture as an empty 3D pass scaled up, without the 3D target's clear and
  // the upscale, which are also pipeline states a software rasteriser
  // compiles before its first frame.
  pictureInWindow_ = path_ == Path::Light && list.items.empty();
  lastDrewAll_ = false;  // until the 3D pass below draws everything
  if (pictureInWindow_ && paintFirstFrame_ && frames_ == 0 && paintOverlay && presentPainted(width, height, bg)) {
    rendered_ = true;
    ++frames_;
    stats_.painted++;
    return;
  }
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glDepthMask(GL_TRUE);
  if (!pictureInWindow_) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sceneW_, sceneH_);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  if (cam && !pictureInWindow_) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProj = cam->projectionMatrix(aspect) * cam->viewMatrix();
    const Vec3 eye = cam->transform()->position();
    // The shadow look-up steps about a texel and a half off the surface.
    const float texelWorld = anyShadow ? shadowTexelWorld_ : 0.0f;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // see engine::Mesh: cross(b - a, c - a) points out, clockwise on screen
    glEnable(GL_MULTISAMPLE);
    // The uniforms every item shares, set once a frame in each program used.
    const bool light = path_ == Path::Light;
    LitProgram* const litProgram = light ? (anyShadow ? &lightShadowed_ : &lightLit_) : &lit_;
    LitProgram* const unlitProgram = light ? &lightUnlit_ : &lit_;
    LitProgram* const shinyProgram = light ? (anyShadow ? &shinyShadowed_ : &shinyLit_) : &lit_;
    for (LitProgram* p : {litProgram, unlitProgram, shinyProgram}) {
      const Uniforms& u = p->u;
      p->shader.use();
      glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
      glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
      glUniform3fv(u.lightDir, 1, &(-lightDir)[0]);
      glUniform3fv(u.lightColor, 1, &lightColor[0]);
      glUniform3fv(u.sky, 1, &sky[0]);
      glUniform3fv(u.ground, 1, &ground[0]);
      glUniform3fv(u.eye, 1, &eye[0]);
      glUniform1f(u.shadowStrength, shadowStrength);
      glUniform1i(u.useShadow, anyShadow ? 1 : 0);
      glUniform2f(u.shadowTexel, 1.0f / shadowSize_, 1.0f / shadowSize_);
      glUniform1f(u.normalOffset, texelWorld * 1.5f);
      // The blur disc in texels: the softness asked for, and never under a texel and a half.
      glUniform1f(u.shadowRadius, texelWorld > 0 ? std::max(1.5f, softness / texelWorld) : 1.5f);
      glUniform1i(u.tex, 0);
      glUniform1i(u.shadow, 1);
      glUniform1i(u.shadowTaps, light ? 1 : 12);
    }
    LitProgram* current = nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);

    // The light path skips what lies wholly outside the view: a software
    // rasteriser pays for every vertex and triangle setup even when nothing
    // is left after clipping. The planes come straight from the matrix.
    std::array<Vec4, 6> planes;
    for (int k = 0; k < 3; ++k) {
      const Vec4 row(viewProj[0][k], viewProj[1][k], viewProj[2][k], viewProj[3][k]);
      const Vec4 w(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
      planes[k * 2] = w + row;
      planes[k * 2 + 1] = w - row;
    }
    const auto outside = [&](const DrawItem& it) {
      for (const Vec4& p : planes) {
        // The box corner furthest along the plane's normal.
        const Vec3 c(p.x >= 0 ? it.worldMax.x : it.worldMin.x, p.y >= 0 ? it.worldMax.y : it.worldMin.y,
                     p.z >= 0 ? it.worldMax.z : it.worldMin.z);
        if (glm::dot(Vec3(p), c) + p.w < 0) return true;
      }
      return false;
    };

    const Material* lastMat = nullptr;
    bool blending = false;
    const auto draw = [&](const DrawItem& it) {
      const Material& m = *it.material;
      if (it.transparent != blending) {
        blending = it.transparent;
        if (blending) {
          glEnable(GL_BLEND);
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          glDepthMask(GL_FALSE);
        } else {
          glDisable(GL_BLEND);
          glDepthMask(GL_TRUE);
        }
      }
      LitProgram* const want = m.unlit                          ? unlitProgram
                               : m.specular >= kShinySpecular ? shinyProgram
                                                              : litProgram;
      if (want != current) {
        current = want;
        current->shader.use();
        lastMat = nullptr;  // the material's uniforms live in each program
      }
      const Uniforms& u = current->u;
      if (&m != lastMat) {
        lastMat = &m;
        glBindTexture(GL_TEXTURE_2D, textureFor(m.mainTexture));
        const Vec4 c = it.transparent ? m.color : Vec4(Vec3(m.color), 1.0f);
        glUniform4fv(u.color, 1, &c[0]);
        glUniform3fv(u.emission, 1, &m.emission[0]);
        glUniform1f(u.specular, m.specular);
        glUniform1f(u.shininess, std::max(1.0f, m.shininess));
        glUniform1i(u.unlit, m.unlit ? 1 : 0);
        glUniform1f(u.opaque, it.transparent ? 0.0f : 1.0f);
        if (m.doubleSided)
          glDisable(GL_CULL_FACE);
        else
          glEnable(GL_CULL_FACE);
      }
      const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.world)));
      const Vec4 st(it.uvScale, it.uvOffset);
      glUniformMatrix4fv(u.model, 1, GL_FALSE, &it.world[0][0]);
      glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, &nm[0][0]);
      glUniform4fv(u.uvST, 1, &st[0]);
      const GpuMesh* g = meshFor(it.mesh);
      const Submesh s = it.mesh->submesh(it.submesh);
      glBindVertexArray(g->vao);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::size_t>(s.first) * sizeof(std::uint32_t)));
      stats_.draws++;
      stats_.triangles += static_cast<int>(s.count / 3);
    };

    // 0: drawn this frame; 1: stood still since the last frame, so in the
    // kept picture; 2: off screen (light path).
    std::vector<std::uint8_t> how(list.items.size(), 0);
    bool reuse = false, keep = false;
    std::uint64_t stillSig = 0;
    if (light) {
      for (std::size_t i = 0; i < list.items.size(); ++i)
        if (outside(list.items[i])) {
          how[i] = 2;
          stats_.culled++;
        }
      // An opaque thing whose every drawn value is as it was last frame is
      // still; the picture of all the still ones is kept once the same set
      // has stood still two frames running (a piece being dragged or the
      // board turning never costs a copy), then copied until it changes.
      std::vector<std::uint64_t> keys, still;
      keys.reserve(list.opaqueCount);
      std::vector<std::uint64_t> itemKeys(list.opaqueCount, 0);
      for (std::size_t i = 0; i < list.opaqueCount; ++i) {
        if (how[i] == 2) continue;
        itemKeys[i] = drawKey(list.items[i]);
        keys.push_back(itemKeys[i]);
      }
      std::sort(keys.begin(), keys.end());
      for (std::size_t i = 0; i < list.opaqueCount; ++i)
        if (how[i] == 0 && std::binary_search(lastKeys_.begin(), lastKeys_.end(), itemKeys[i])) {
          how[i] = 1;
          still.push_back(itemKeys[i]);
        }
      lastKeys_ = std::move(keys);
      std::sort(still.begin(), still.end());
      Signature sig;
      sig.add(viewProj);
      sig.add(eye);
      sig.add(lightViewProj);
      sig.add(lightDir);
      sig.add(lightColor);
      sig.add(sky);
      sig.add(shadowStrength);
      sig.add(anyShadow);
      if (anyShadow) sig.add(shadowSig_);
      sig.add(bg);
      sig.add(sceneW_);
      sig.add(sceneH_);
      for (std::uint64_t k : still) sig.add(k);
      reuse = !still.empty() && keptValid_ && sig.h == keptSig_;
      keep = !still.empty() && !reuse && sig.h == lastStillSig_;
      lastStillSig_ = sig.h;
      if (keep && !ensureKept()) keep = false;
      stillSig = sig.h;
      if (!reuse && !keep)
        for (std::uint8_t& h : how)
          if (h == 1) h = 0;
    }

    lastDrewAll_ = !reuse;
    if (reuse) {
      copyScene(keptFbo_, sceneFbo_);
      for (std::uint8_t h : how) stats_.kept += h == 1;
    } else if (keep) {
      for (std::size_t i = 0; i < list.opaqueCount; ++i)
        if (how[i] == 1) draw(list.items[i]);
      copyScene(sceneFbo_, keptFbo_);
      keptSig_ = stillSig;
      keptValid_ = true;
      stats_.keptBuilds++;
    }
    for (std::size_t i = 0; i < list.items.size(); ++i)
      if (how[i] == 0) draw(list.items[i]);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
  }

  // Below full scale the 3D picture is filtered up straight into the window's
  // framebuffer, and the UI drawn over it there at full resolution.
  const unsigned finalFbo = sceneTex_ || pictureInWindow_ ? 0 : sceneFbo_;
  if (pictureInWindow_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
  } else if (sceneTex_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    upscale_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTex_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);

  if (drawOverlay) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    drawOverlay(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
  }
  glDisable(GL_BLEND);

  // Show it: resolve the samples into the window's framebuffer.
  if (finalFbo != 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  rendered_ = true;
  if (++frames_ % 600 == 0) dropUnusedCaches();
  stats_.cachedMeshes = meshes_.size();
  stats_.cachedTextures = textures_.size();
}

bool GlRenderer::presentPainted(int w, int h, const Vec4& background) {
  std::vector<std::uint8_t> bgra;
  if (!paintOverlay(w, h, background, bgra) || bgra.size() != static_cast<std::size_t>(w) * h * 4) return false;
  GLuint tex = 0, fbo = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // An unsized format given B, G, R, A bytes keeps them in that order, the
  // window's own, so the copy below needs no conversion.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  const bool ok = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Rows from the top, read upside down into a window whose rows are also
    // kept from the top: no flip is left, and a software rasteriser copies
    // the rows instead of drawing them with a shader it would first compile.
    glBlitFramebuffer(0, h, w, 0, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &tex);
  return ok;
}

bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) {
  if (!ready_ || !rendered_ || !sceneFbo_) return false;
  w = targetW_;
  h = targetH_;
  // Scaled up, the finished picture is only in the window's framebuffer.
  GLuint src = sceneTex_ || pictureInWindow_ ? 0 : sceneFbo_;
  if (samples_ > 0 && src != 0) {
    // Samples cannot be read directly: resolve into a plain buffer first.
    if (!resolveFbo_) {
      resolveColor_ = newRenderbuffer(GL_RGBA8, w, h);
      glGenFramebuffers(1, &resolveFbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    src = resolveFbo_;
  }
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, src);
  if (src == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Alpha is whatever blending left; a picture of the screen is opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

void GlRenderer::finish() {
  if (ready_) glFinish();
}

}  // namespace fontanal::engine
