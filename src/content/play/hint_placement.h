#pragma once
#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_rect.h"

namespace fontanal::engine {
class Camera;
}
namespace fontanal::engine::ui {
class Canvas;
class UiRect;
}  // namespace fontanal::engine::ui

namespace fontanal::content {

// Keeps the rotation hint (the object it is on) clear of the board and of
// the heads-up display's controls on every screen size and shape. While the
// hint shows, it finds where the board lies on screen (its box seen through
// the main camera) and puts the hint, as large as it can be up to full size,
// in the free spot nearest the board's far edge. When the screen, the board
// or the shown controls change it places it again (nearest its last place
// while the screen stays the same); when no spot holds it even at the
// smallest readable size, the hint is not drawn.
class HintPlacement : public engine::Behaviour {
 public:
  engine::Vec3 boardCentre{0};
  float boardHalf = 53.0f;     // half the board's width, plinth included
  engine::Vec2 size{300, 84};  // the hint at full size, canvas units
  float margin = 10.0f;        // canvas units kept free around it
  float minScale = 0.6f;       // smallest readable size
  engine::Ref<engine::ui::Canvas> canvas;
  std::vector<engine::Ref<engine::ui::UiRect>> controls;  // what it must not cover besides the board

  void update() override;

  // The board's box on screen, pixels from the bottom left.
  engine::ui::Rect boardOnScreen() const;
  // Where the hint went (pixels) and at what scale; scale 0: nowhere free.
  const engine::ui::Rect& placed() const { return placed_; }
  float scale() const { return scale_; }

 private:
  // What the board's box on screen was worked out from.
  struct BoardView {
    const engine::Camera* camera = nullptr;
    std::uint64_t stamp = 0;
    float fov = 0;
    int screenW = 0, screenH = 0;
    engine::Vec3 centre{0};
    float half = 0;
    bool operator==(const BoardView&) const = default;
  };
  engine::ui::Rect boardNow();

  std::vector<engine::ui::Rect> obstacles_;  // of the last placement
  std::vector<engine::ui::Rect> scratch_;
  BoardView boardView_;
  engine::ui::Rect board_;
  engine::KeptComponent<engine::ui::UiRect> rect_;
  engine::Vec2 screen_{0};
  engine::ui::Rect placed_;
  float scale_ = 1.0f;
};

}  // namespace fontanal::content
