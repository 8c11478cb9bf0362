/*
 * Places the designer's bars, tabs, panels and message lines in canvas units, and tells the
 * designer which part of the screen stays free. layoutFor works from the outside in: flow wraps
 * the two bars and returns their row counts, the bar heights settle the room for tabs and panel,
 * and placeCells fills that size for each panel. The bars have to come first, as the rest is
 * measured from their heights.
 */
#include "content/designer/designer_layout.h"

#include <algorithm>
#include <cmath>

#include "designer/ui_manager_script_design.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace fontanal::content {

using engine::Vec2;
using engine::Vec4;
using engine::ui::UiRect;

namespace {

constexpr float kRow = 46, kBarPad = 14, kButtonH = 40;
constexpr float kLabelH = 15, kLabelFont = 12, kMinLabelFont = 9;

// Top-left placing: x right, y down from the parent's top-left corner.
void at(UiRect* r, float x, float y, float w, float h) {
  // The offset is negated because canvas y grows upward while callers count down from the top. An
  // empty reference is skipped.
  if (r) r->place(Vec2(0, 1), Vec2(x, -y), Vec2(w, h), Vec2(0, 1));
}

}  // namespace

void DesignerLayout::apply() {
  const int w = engine().screenWidth(), h = engine().screenHeight();
  // The stored size starts at -1 x -1, so the first call lays out; later calls cost only this
  // comparison until the size changes.
  if (w == width_ && h == height_) return;
  layoutFor(w, h);
}

int DesignerLayout::flow(std::vector<BarItem>& items, float width) {
  float x = 8;
  int row = 0;
  for (BarItem& it : items) {
    // In a bar 200 wide, items of 62 start at 8 and 74; a third at 140 would end at 202, past 192,
    // and opens a new row. The test x > 8 keeps an item wider than the bar from leaving an empty
    // row before it.
    if (x + it.width > width - 8 && x > 8) {
      x = 8;
      ++row;
    }
    at(it.rect.get(), x, kBarPad / 2 + 3 + kRow * static_cast<float>(row), it.width, kButtonH);
    x += it.width + (it.gapAfter ? 14 : 4);
  }
  return row + 1;
}

void DesignerLayout::placeCells(Panel& p, const Vec2& size) {
  at(p.title.get(), 4, 4, size.x - 8, 24);
  const int n = static_cast<int>(p.cells.size());
  if (n == 0) return;
  const float gw = size.x - 8, gh = size.y - 34;
  engine::ui::Font* font = engine::ui::Font::builtin(true);
  float widest = 0;
  for (const Cell& c : p.cells)
    if (auto* t = c.text.get()) widest = std::max(widest, font->measure(t->text, kLabelFont));
  // The column count that gives the largest pictures while every label
  // still reads at kMinLabelFont or more (the largest pictures if none does).
  int bestCols = 1;
  float best = -1e9f;
  for (int cols = 1; cols <= 16; ++cols) {
    const int rows = (n + cols - 1) / cols;
    const float cw = gw / static_cast<float>(cols), ch = gh / static_cast<float>(rows);
    const bool readable = widest * kMinLabelFont / kLabelFont <= cw - 8;
    // The bonus of 1000 ranks a readable column count above an unreadable one, whatever the
    // picture sizes. A widest label of 96 at font 12 measures 72 at font 9, so it needs cells at
    // least 80 wide.
    const float s = std::min(cw - 6, ch - kLabelH - 6) + (readable ? 1000.0f : 0.0f);
    if (s > best) {
      best = s;
      bestCols = cols;
    }
  }
  const int rows = (n + bestCols - 1) / bestCols;
  const float cw = gw / static_cast<float>(bestCols), ch = gh / static_cast<float>(rows);
  const float pic = std::max(8.0f, std::min({cw - 6, ch - kLabelH - 6, 96.0f}));
  for (int i = 0; i < n; ++i) {
    Cell& c = p.cells[static_cast<std::size_t>(i)];
    const float x = 4 + cw * static_cast<float>(i % bestCols), y = 30 + ch * static_cast<float>(i / bestCols);
    at(c.button.get(), x + 1, y + 1, cw - 2, ch - 2);
    at(c.picture.get(), (cw - 2 - pic) * 0.5f, 2, pic, pic);
    at(c.label.get(), 1, pic + 3, cw - 4, kLabelH);
    // The label shrinks until it fits its cell.
    if (auto* t = c.text.get()) {
      const float wide = font->measure(t->text, kLabelFont);
      t->fontSize = wide > 0 ? std::min(kLabelFont, kLabelFont * (cw - 8) / wide) : kLabelFont;
    }
  }
}

void DesignerLayout::layoutFor(int sw, int sh) {
  width_ = sw;
  height_ = sh;
  // The canvas (reference 1280 x 720, matched halfway) in its own units.
  const float scale = std::sqrt((static_cast<float>(sw) / 1280.0f) * (static_cast<float>(sh) / 720.0f));
  // The scale is the geometric mean of both ratios: a 2560 x 1440 screen gives 2, so the canvas is
  // again 1280 x 720 units.
  const float W = static_cast<float>(sw) / scale, H = static_cast<float>(sh) / scale;
  portrait_ = sh > sw;

  const float topH = kRow * static_cast<float>(flow(topItems, W)) + kBarPad;
  at(topBar.get(), 0, 0, W, topH);
  const float lineW = std::min(W - 16, 980.0f);
  at(hint.get(), (W - lineW) * 0.5f, topH + 4, lineW, 28);
  at(message.get(), (W - lineW) * 0.5f, topH + 36, lineW, 28);
  const float stackTop = topH + 68;

  const float botH = kRow * static_cast<float>(flow(bottomItems, W)) + kBarPad;
  at(bottomBar.get(), 0, H - botH, W, botH);
  for (std::size_t i = 0; i < extras.size(); ++i)
    at(extras[i].get(), 8 + 190 * static_cast<float>(i), H - botH - 40, 180, 32);

  Vec2 panelPos, panelSize;
  Vec4 free;
  const int nTabs = static_cast<int>(tabButtons.size());
  if (!portrait_) {
    const float colH = H - botH - stackTop - 8;
    at(tabs.get(), 4, stackTop, 182, colH);
    const float tabH = (colH - 8) / static_cast<float>(std::max(1, nTabs));
    for (int i = 0; i < nTabs; ++i)
      at(tabButtons[static_cast<std::size_t>(i)].get(), 4, 4 + tabH * static_cast<float>(i), 174, tabH - 2);
    const float pw = std::clamp(W * 0.33f, 300.0f, 460.0f);
    panelPos = Vec2(W - pw - 4, stackTop);
    panelSize = Vec2(pw, colH);
    // Left, bottom, right and top of the free part as fractions of the screen, measured from the
    // bottom left. The tabs end at 186, so 194 leaves a margin of 8.
    free = Vec4(194 / W, (botH + 8) / H, (W - pw - 10) / W, (H - stackTop) / H);
  } else {
    const int cols = W >= 800 ? 5 : 4;
    // Rounds up: 23 tabs in 5 columns take 5 rows, which makes the tab block 25 * 5 + 8 = 133
    // high.
    const int rows = (nTabs + cols - 1) / cols;
    const float tabH = 25, tabsH = tabH * static_cast<float>(rows) + 8;
    const float panelH = std::round(H * 0.28f);
    const float panelY = H - botH - 4 - panelH, tabsY = panelY - 4 - tabsH;
    at(tabs.get(), 4, tabsY, W - 8, tabsH);
    const float tw = (W - 16) / static_cast<float>(cols);
    for (int i = 0; i < nTabs; ++i)
      at(tabButtons[static_cast<std::size_t>(i)].get(), 4 + tw * static_cast<float>(i % cols),
         4 + tabH * static_cast<float>(i / cols), tw - 2, tabH - 2);
    panelPos = Vec2(4, panelY);
    panelSize = Vec2(W - 8, panelH);
    free = Vec4(0.02f, (H - tabsY + 6) / H, 0.98f, (H - stackTop) / H);
  }
  for (Panel& p : panels) {
    at(p.rect.get(), panelPos.x, panelPos.y, panelSize.x, panelSize.y);
    placeCells(p, panelSize);
  }
  if (designer) {
    designer->vista = free;
    designer->centreView();
  }
}

}  // namespace fontanal::content
