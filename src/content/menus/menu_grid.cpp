/*
 * Lays out child rects as a centred grid and scales it to the screen. update() only compares
 * screen sizes; arrange() does the work and stores the size it used, so nothing moves until the
 * screen changes. New children or changed cell sizes need a direct call to arrange().
 */
#include "content/menus/menu_grid.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/ui_rect.h"

namespace fontanal::content::menus {

using namespace engine;

void MenuGrid::update() {
  if (engine().screenWidth() != shapeW_ || engine().screenHeight() != shapeH_) arrange();
}

void MenuGrid::arrange() {
  Engine& e = engine();
  shapeW_ = e.screenWidth();
  shapeH_ = e.screenHeight();
  const bool portrait = shapeH_ > shapeW_;
  const int cols = std::max(1, portrait ? columnsPortrait : columnsLandscape);
  const Vec2 cell = portrait ? cellPortrait : cellLandscape;
  std::vector<ui::UiRect*> items;
  for (Transform* c : transform()->children())
    if (auto* r = c->gameObject()->getComponent<ui::UiRect>()) items.push_back(r);
  const int n = static_cast<int>(items.size());
  // Rounds up: 7 items in 4 columns make (7 + 3) / 4 = 2 rows. No items make 0 rows and zero
  // height, which skips the scaling below.
  const int rows = (n + cols - 1) / cols;
  const Vec2 size(static_cast<float>(cols) * cell.x + static_cast<float>(cols - 1) * gap.x,
                  static_cast<float>(rows) * cell.y + static_cast<float>(std::max(0, rows - 1)) * gap.y);
  if (auto* own = gameObject()->getComponent<ui::UiRect>()) own->sizeDelta = size;
  if (const ui::Canvas* c = canvas.get(); c && size.x > 0 && size.y > 0) {
    const Vec2 room =
        Vec2(static_cast<float>(shapeW_), static_cast<float>(shapeH_)) / c->scaleFor(shapeW_, shapeH_) - reserved;
    // The 0.1 floor keeps the scale positive even when reserved leaves no room.
    const float s = std::clamp(std::min(room.x / size.x, room.y / size.y), 0.1f, 1.0f);
    transform()->setLocalScale(Vec3(s, s, 1));
  }
  for (int i = 0; i < n; ++i) {
    const int row = i / cols, col = i % cols;
    // A short last row is centred under the full ones.
    const int inRow = row == rows - 1 ? n - row * cols : cols;
    // With 7 items in the default landscape layout the last row holds 3: 3 * 260 + 2 * 24 = 828
    // wide, so its first centre is at -414 + 130 = -284.
    const float rowWidth = static_cast<float>(inRow) * cell.x + static_cast<float>(inRow - 1) * gap.x;
    const float x = -rowWidth * 0.5f + cell.x * 0.5f + static_cast<float>(col) * (cell.x + gap.x);
    const float y = size.y * 0.5f - cell.y * 0.5f - static_cast<float>(row) * (cell.y + gap.y);
    items[static_cast<std::size_t>(i)]->place(Vec2(0.5f), Vec2(x, y), cell);
  }
}

}  // namespace fontanal::content::menus
