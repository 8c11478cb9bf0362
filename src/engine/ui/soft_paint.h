#pragma once
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/ui/ui_quad.h"

namespace fontanal::engine::ui {

// The UI painted on the CPU, the same picture the GL painter draws to within
// a step or two of a channel: quads in order over a cleared background, each
// texture or glyph sample times its colour, corners rounded, alpha blended
// and clipped to whole pixels as the GL painter does. A software rasteriser
// has to compile its first pipeline state before it can draw anything; a
// first frame painted here needs none.
//
// `bgra` becomes w x h pixels, rows from the top, bytes B, G, R, A. False
// (and `bgra` left to be thrown away) for a quad this cannot paint as the GL
// painter would: a mipmapped texture drawn smaller than its size.
bool paintQuads(const std::vector<UiQuad>& quads, int w, int h, const Vec4& background,
                std::vector<std::uint8_t>& bgra);

}  // namespace fontanal::engine::ui
