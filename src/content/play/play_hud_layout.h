#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object.h"

namespace fontanal::engine::ui {
class UiRect;
}

namespace fontanal::content {

// Moves heads-up display items between a landscape place (desktop, tablet)
// and a portrait place (phone held upright) when the screen's shape changes.
class PlayHudLayout : public engine::Behaviour {
 public:
  struct Item {
    engine::Ref<engine::ui::UiRect> rect;
    engine::Vec2 landscape{0}, portrait{0};  // anchored positions
    // Anchors (and pivots) by shape; negative keeps the item's own.
    engine::Vec2 anchorLandscape{-1}, anchorPortrait{-1};
  };
  std::vector<Item> items;

  void awake() override { apply(); }
  void update() override { apply(); }
  bool portrait() const { return portrait_; }

 private:
  void apply();
  int shape_ = -1;  // 0 landscape, 1 portrait, -1 not yet laid out
  bool portrait_ = false;
};

}  // namespace fontanal::content
