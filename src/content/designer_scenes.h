#pragma once
#include <string>
#include <vector>

#include "engine/operations.h"

namespace fontanal::engine {
class Engine;
}

namespace fontanal::content {

// The level designer "Levelz5" and the older authoring loader "Levely5z".
void registerDesignerScenes(engine::Engine& e);

// One palette button: the handler it calls and the name it passes.
struct PaletteButton {
  std::string caption;
  std::string op;  // "IncluirPieza", "IncluirPiezaColor" or "IncluirPiezaColor2"
  std::string arg;
  std::string picture;  // the template its picture shows
  std::string label;    // the short label under the picture
};

// A short label a maker reads under a piece's picture ("Straight 13",
// "T2 blue", "Pool 24 green"); `takesColour` marks a button that places the
// selected colour.
std::string paletteLabel(const std::string& name, bool takesColour);
struct PalettePanel {
  std::string handler;  // "Laterales" .. "CubetasH"; the panel object is "Panel" + handler
  std::string title;    // what the maker reads on its tab
  std::vector<PaletteButton> buttons;
};

// The 23 palette panels filled from piece template names: each template
// lands in the panel of its kind, coloured shapes get one button that takes
// the selected colour, pools take the selected colour as their mark.
std::vector<PalettePanel> designerPalette(const std::vector<std::string>& pieceTemplates);

// The piece templates of the engine's registry, in registry (scan) order.
std::vector<std::string> pieceTemplateNames(const engine::Engine& e);

}  // namespace fontanal::content
