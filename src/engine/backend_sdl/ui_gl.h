#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend_sdl/gl_shader.h"
#include "engine/ui/ui_quad.h"

namespace fontanal::engine {

class Engine;
class GlRenderer;

// Draws the UI draw list with OpenGL 3.3: small programs that shade
// images as rounded rectangles (a signed distance, so corners and edges are
// smooth), textured when they have a texture, and glyphs from an atlas as
// alpha; a program per kind, so no pixel pays for a kind it is not. Quads are batched while texture and clip stay the
// same. Needs a current GL context for its whole life.
class UiGl {
 public:
  UiGl() = default;
  ~UiGl();
  UiGl(const UiGl&) = delete;
  UiGl& operator=(const UiGl&) = delete;

  // Builds the program and buffers; false with a reason on failure.
  bool init(std::string& why);
  // Draws into the bound framebuffer with a w x h pixel viewport; leaves
  // depth test off, blending on, scissor off.
  void draw(const std::vector<ui::UiQuad>& quads, int w, int h);

  std::size_t cachedTextures() const { return textures_.size(); }

 private:
  struct GpuTexture {
    std::uint64_t version = 0;
    unsigned id = 0;
    std::uint64_t used = 0;  // frame it was last drawn in
    // A glyph atlas's copy holds only this box of the sheet, in atlas pixels.
    int x0 = 0, y0 = 0, w = 0, h = 0;
  };
  // The texture a quad samples, and where its uvs land in it: u' = (u * sheetW - x0) / w.
  struct Bound {
    unsigned id = 0;
    float sheetW = 1, sheetH = 1, x0 = 0, y0 = 0, w = 1, h = 1;
  };
  Bound textureOf(const ui::UiQuad& q);
  void uploadAtlas(const ui::GlyphAtlas& atlas, GpuTexture& t);
  void evict();

  GlShader shader_;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::size_t indexQuads_ = 0;
  unsigned white_ = 0;
  std::unordered_map<const void*, GpuTexture> textures_;
  std::vector<float> verts_;
  std::vector<unsigned> quadTexture_;  // texture of each quad of the frame
  std::uint64_t frame_ = 0;
  bool ready_ = false, failed_ = false;
};

// Makes the renderer draw the engine's UI after its 3D pass (sets its
// drawOverlay hook; the painter lives as long as the renderer keeps the hook).
void installUiOverlay(GlRenderer& renderer, Engine& engine);

}  // namespace fontanal::engine
