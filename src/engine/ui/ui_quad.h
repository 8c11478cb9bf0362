#pragma once
#include "engine/math.h"
#include "engine/ui/rect.h"

namespace fontanal::engine {
class Texture;
}

namespace fontanal::engine::ui {

class GlyphAtlas;

// One rectangle of the UI draw list, in screen pixels (origin bottom left).
struct UiQuad {
  enum class Kind {
    Solid,    // colour only, corners rounded by `radius`
    Texture,  // texture * colour, corners rounded by `radius`
    Glyph,    // glyph atlas coverage as alpha * colour
  };
  Kind kind = Kind::Solid;
  Rect rect;
  Vec4 color{1};                      // straight alpha, 0..1
  const Texture* texture = nullptr;   // Kind::Texture
  const GlyphAtlas* atlas = nullptr;  // Kind::Glyph
  Vec4 uv{0, 0, 1, 1};                // u0, v0 at the lower-left corner; u1, v1 at the upper right
  float radius = 0;                   // pixels
  Rect clip;                          // draw only inside this (the whole screen when nothing clips)
};

}  // namespace fontanal::engine::ui
