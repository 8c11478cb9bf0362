#include "content/play/hint_placement.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace fontanal::content {

using engine::Vec2;
using engine::Vec3;
using engine::ui::Rect;

namespace {
// The board's box: from under the plinth to the top of a piece standing on a
// cell (what the camera is fitted to).
constexpr float kBoxBottom = -5.0f, kBoxTop = 10.0f;
constexpr float kScaleStep = 0.05f;

bool overlap(const Rect& a, const Rect& b) {
  return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > 0.5f &&
         std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > 0.5f;
}
bool same(const std::vector<Rect>& a, const std::vector<Rect>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i].x - b[i].x) > 0.5f || std::abs(a[i].y - b[i].y) > 0.5f || std::abs(a[i].w - b[i].w) > 0.5f ||
        std::abs(a[i].h - b[i].h) > 0.5f)
      return false;
  return true;
}
}  // namespace

Rect HintPlacement::boardOnScreen() const {
  const engine::Camera* cam = engine().mainCamera();
  if (!cam) return {};
  Vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = boardCentre + Vec3(i & 1 ? boardHalf : -boardHalf, i & 2 ? kBoxTop : kBoxBottom,
                                           i & 4 ? boardHalf : -boardHalf);
    const Vec3 s = cam->worldToScreenPoint(corner);
    if (s.z <= 0) continue;
    lo = glm::min(lo, Vec2(s.x, s.y));
    hi = glm::max(hi, Vec2(s.x, s.y));
  }
  return hi.x < lo.x ? Rect{} : Rect::fromMinMax(lo, hi);
}

// The board's box on screen moves only with the camera, its field of view,
// the screen or the box itself.
Rect HintPlacement::boardNow() {
  const engine::Camera* cam = engine().mainCamera();
  BoardView v;
  if (cam) {
    v.camera = cam;
    v.stamp = cam->transform()->changeStamp();
    v.fov = cam->fieldOfView;
  }
  v.screenW = engine().screenWidth();
  v.screenH = engine().screenHeight();
  v.centre = boardCentre;
  v.half = boardHalf;
  if (!(v == boardView_)) {
    boardView_ = v;
    board_ = boardOnScreen();
  }
  return board_;
}

void HintPlacement::update() {
  engine::Engine& e = engine();
  auto* rect = rect_.of(gameObject());
  const engine::ui::Canvas* cv = canvas.get();
  if (!rect || !cv) return;
  const Vec2 screen(static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()));
  const float px = std::max(1e-3f, cv->scaleFor(e.screenWidth(), e.screenHeight()));
  const float mg = margin * px;

  // What must stay uncovered, each with the margin around it: the board and
  // every control shown.
  std::vector<Rect>& obstacles = scratch_;
  obstacles.clear();
  const Rect board = boardNow();
  obstacles.push_back({board.x - mg, board.y - mg, board.w + 2 * mg, board.h + 2 * mg});
  for (const auto& ref : controls)
    if (const engine::ui::UiRect* r = ref.get(); r && r->gameObject()->activeInHierarchy()) {
      const Rect& s = r->screenRect();
      obstacles.push_back({s.x - mg, s.y - mg, s.w + 2 * mg, s.h + 2 * mg});
    }
  // Placing is a search; it runs again only when something it depends on moved.
  if (screen == screen_ && same(obstacles, obstacles_)) return;
  // On the same screen a control came or went: stay as near as can be to
  // where the hint was, rather than jump across.
  const bool moveOnly = screen == screen_ && scale_ > 0 && !placed_.empty();
  screen_ = screen;
  obstacles_ = obstacles;

  // From full size down: the spots where the hint could touch a screen edge
  // or an obstacle on each side (any free spot can slide to one of them),
  // and the free one nearest the board's far edge (or the last place) wins.
  const Vec2 nearTo = moveOnly ? placed_.center() : Vec2(board.center().x, board.yMax());
  const Vec2 full = size * px;
  Rect best;
  float bestScale = 0;
  for (float k = 1.0f; k >= minScale - 1e-4f && bestScale == 0; k -= kScaleStep) {
    const Vec2 s = full * k;
    std::vector<float> xs{mg, screen.x - mg - s.x, (screen.x - s.x) * 0.5f, nearTo.x - s.x * 0.5f};
    std::vector<float> ys{mg, screen.y - mg - s.y, (screen.y - s.y) * 0.5f};
    for (const Rect& o : obstacles) {
      xs.push_back(o.xMax());
      xs.push_back(o.x - s.x);
      ys.push_back(o.yMax());
      ys.push_back(o.y - s.y);
    }
    float bestDistance = 1e30f;
    for (float x : xs)
      for (float y : ys) {
        const Rect r{x, y, s.x, s.y};
        if (r.x < mg - 0.5f || r.y < mg - 0.5f || r.xMax() > screen.x - mg + 0.5f || r.yMax() > screen.y - mg + 0.5f)
          continue;
        if (std::any_of(obstacles.begin(), obstacles.end(), [&](const Rect& o) { return overlap(r, o); })) continue;
        const float d = glm::length(r.center() - nearTo);
        if (d < bestDistance) {
          bestDistance = d;
          best = r;
          bestScale = k;
        }
      }
  }
  scale_ = bestScale;
  placed_ = best;
  // Nowhere free: better no hint than one over the board.
  rect->alpha = bestScale > 0 ? 1.0f : 0.0f;
  if (bestScale == 0) return;
  rect->anchorMin = rect->anchorMax = Vec2(0);
  rect->pivot = Vec2(0.5f);
  rect->sizeDelta = size;
  rect->anchoredPosition = best.center() / px;
  transform()->setLocalScale(Vec3(bestScale, bestScale, 1));
}

}  // namespace fontanal::content
