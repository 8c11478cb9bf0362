#pragma once
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal::engine::ui {
class Image;
}

namespace fontanal::content {

// Gives the buttons of the designer's palette panel on show their pictures,
// the first time that panel shows (pictures are rendered once and kept, so
// opening the designer costs only the panels a maker looks at).
class PalettePictureLoader : public engine::Behaviour {
 public:
  struct Button {
    engine::Ref<engine::ui::Image> image;
    std::string picture;  // the template it shows
  };
  struct Panel {
    engine::Ref<engine::GameObject> panel;
    std::vector<Button> buttons;
    bool filled = false;
  };
  std::vector<Panel> panels;

  void start() override { fill(); }
  void update() override { fill(); }
  // Fills the panels that show and are not filled yet.
  void fill();
};

}  // namespace fontanal::content
