#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/math.h"

namespace fontanal {
class UIManagerScriptDesign;
}

namespace fontanal::engine::ui {
class UiRect;
class Text;
}  // namespace fontanal::engine::ui

namespace fontanal::content {

// Lays the designer's screen out for the screen's shape and size, again
// whenever it changes. Wide screens (desktop, tablets held sideways): the
// tabs on the left, the panel on the right, the board between. Upright
// screens (phones, tablets held upright): the board at the top, the tabs
// and the panel under it. Both bars wrap into more rows when their buttons
// do not fit the width. The part of the screen left free goes to the
// designer, which fits its camera so the board shows there.
class DesignerLayout : public engine::Behaviour {
 public:
  struct BarItem {
    engine::Ref<engine::ui::UiRect> rect;
    float width = 60;
    bool gapAfter = false;  // a wider gap after it: the end of a group
  };
  struct Cell {
    engine::Ref<engine::ui::UiRect> button, picture, label;
    engine::Ref<engine::ui::Text> text;
  };
  struct Panel {
    engine::Ref<engine::ui::UiRect> rect, title;
    std::vector<Cell> cells;
  };

  engine::Ref<engine::ui::UiRect> topBar, hint, message, tabs, bottomBar;
  std::vector<BarItem> topItems, bottomItems;
  std::vector<engine::Ref<engine::ui::UiRect>> tabButtons, extras;  // extras: the older loader's two buttons
  std::vector<Panel> panels;
  UIManagerScriptDesign* designer = nullptr;

  void awake() override { apply(); }
  void update() override { apply(); }
  // Lays out now, whatever the last size was.
  void layoutFor(int screenWidth, int screenHeight);
  bool portrait() const { return portrait_; }

 private:
  void apply();
  // Places a bar's items in rows from the top of the bar; returns the rows.
  int flow(std::vector<BarItem>& items, float width);
  void placeCells(Panel& p, const engine::Vec2& size);
  int width_ = -1, height_ = -1;
  bool portrait_ = false;
};

}  // namespace fontanal::content
