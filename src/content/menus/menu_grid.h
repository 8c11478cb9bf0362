#pragma once
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/ui/canvas.h"

namespace fontanal::content::menus {

// Arranges the direct children of its object (each with a UI rect) in rows,
// left to right and top to bottom, centred on the object: one column count
// and cell size for a screen held upright, another for a wide one. Sizes
// itself to the grid, and shrinks (never grows) to fit the screen less the
// room other widgets keep. Runs when created and whenever the screen changes.
class MenuGrid : public engine::Behaviour {
 public:
  int columnsPortrait = 2;
  int columnsLandscape = 4;
  engine::Vec2 cellPortrait{300, 120};
  engine::Vec2 cellLandscape{260, 120};
  engine::Vec2 gap{24, 24};
  // With a canvas: the grid is scaled down to fit its size less `reserved`.
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Vec2 reserved{0};

  void awake() override { arrange(); }
  void update() override;
  void arrange();

 private:
  int shapeW_ = 0, shapeH_ = 0;
};

}  // namespace fontanal::content::menus
