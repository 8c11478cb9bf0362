#pragma once
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace fontanal::engine::ui {

// A text label drawn in its object's rect with DejaVu Sans.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let presses through to what lies under them

  std::string text;        // UTF-8; '\n' breaks lines
  float fontSize = 24.0f;  // em size in canvas units
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
  bool wrap = false;  // break lines between words at the rect's width
  float lineSpacing = 1.0f;

  Font* font() const { return Font::builtin(bold); }
  // The glyphs for a rect in pixels at a canvas scale (what the draw list uses).
  TextLayout layout(const Rect& screenRect, float pixelsPerUnit) const;
};

}  // namespace fontanal::engine::ui
