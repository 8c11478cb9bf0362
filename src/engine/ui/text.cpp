/*
 * Turns the font size into pixels before layout; no font or no text gives an empty layout.
 */
#include "engine/ui/text.h"

namespace fontanal::engine::ui {

TextLayout Text::layout(const Rect& screenRect, float pixelsPerUnit) const {
  Font* f = font();
  if (!f || text.empty()) return {};
  return f->layout(text, fontSize * pixelsPerUnit, screenRect, alignment, wrap, lineSpacing);
}

}  // namespace fontanal::engine::ui
