#include "engine/ui/ui_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace fontanal::engine::ui {

namespace {
// Below this a subtree counts as faded out: not drawn, not hit.
constexpr float kInvisible = 0.001f;

bool hasCanvasAbove(const GameObject* go) {
  for (const Transform* t = go->transform()->parent(); t; t = t->parent())
    if (t->gameObject()->getComponent<Canvas>()) return true;
  return false;
}
}  // namespace

// ---------------------------------------------------------------- layout

namespace {
std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }
}  // namespace

UiSystem::Inputs UiSystem::inputsOf(const GameObject* go, const UiRect* r) {
  Inputs in;
  if (r) {
    in.pairs[0] = std::bit_cast<std::uint64_t>(r->anchorMin);
    in.pairs[1] = std::bit_cast<std::uint64_t>(r->anchorMax);
    in.pairs[2] = std::bit_cast<std::uint64_t>(r->pivot);
    in.pairs[3] = std::bit_cast<std::uint64_t>(r->anchoredPosition);
    in.pairs[4] = std::bit_cast<std::uint64_t>(r->sizeDelta);
    in.alpha = bitsOf(r->alpha);
    in.clip = r->clipChildren;
  }
  const Vec3& s = go->transform()->localScale();
  in.pairs[5] = bitsOf(s.x) | std::uint64_t{bitsOf(s.y)} << 32;
  return in;
}

bool UiSystem::Inputs::operator==(const Inputs& o) const {
  // Bit for bit: a layout from other bits (even -0 for 0) may differ.
  std::uint64_t d = alpha ^ o.alpha;
  for (int i = 0; i < 6; ++i) d |= pairs[i] ^ o.pairs[i];
  return d == 0 && clip == o.clip;
}

// The last layout stands while the screen, the canvas roots and their
// scales, the hierarchy and components (the engine's structure stamp), which
// objects are active and every rect's and scale's values are all as they
// were. Checking is a flat pass over what the layout read; laying out walks
// the tree and looks at every component.
bool UiSystem::layoutHolds(int w, int h) const {
  if (!laidOut_ || w != width_ || h != height_ || structure_ != engine_.structureStamp()) return false;
  if (scratchRoots_ != roots_) return false;
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (bitsOf(roots_[i]->scaleFor(w, h)) != bitsOf(rootScales_[i])) return false;
  for (const Watched& x : watched_) {
    if (x.object->activeInHierarchy() != x.active) return false;
    if (!x.active) continue;
    // A slider would move its fill or handle first.
    if (x.slider && !x.slider->visualsCurrent()) return false;
    if (!(inputsOf(x.object, x.rect) == x.inputs)) return false;
  }
  return true;
}

void UiSystem::layout() {
  const int w = engine_.screenWidth(), h = engine_.screenHeight();
  std::vector<Canvas*>& roots = scratchRoots_;
  roots.clear();
  for (Canvas* c : Canvas::live())
    if (&c->engine() == &engine_ && !hasCanvasAbove(c->gameObject())) roots.push_back(c);
  // Serials are unique, so this order is total (no stable sort needed).
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->serial_ < b->serial_;
  });
  if (layoutHolds(w, h)) return;

  nodes_.clear();
  watched_.clear();
  parts_.clear();
  graphics_.clear();
  selectables_.clear();
  rootScales_.clear();
  roots_ = roots;
  const Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
  for (Canvas* c : roots_) {
    const float sf = c->scaleFor(w, h);
    rootScales_.push_back(sf);
    c->scale_ = sf;
    c->size_ = Vec2(static_cast<float>(w), static_cast<float>(h)) / sf;
    const Rect local{0, 0, c->size_.x, c->size_.y};
    Map m;
    m.scale = Vec2(sf);
    GameObject* go = c->gameObject();
    UiRect* r = go->getComponent<UiRect>();
    float alpha = 1.0f;
    if (r) {
      r->local_ = local;
      r->screen_ = screen;
      alpha = r->alpha;
    }
    watched_.push_back({go, r, nullptr, true, inputsOf(go, r)});
    nodes_.push_back({go, r, c, screen, screen, alpha, sf, -1});
    const int self = static_cast<int>(nodes_.size()) - 1;
    for (Transform* child : go->transform()->children()) walk(child->gameObject(), local, m, screen, alpha, c, self);
  }
  width_ = w;
  height_ = h;
  structure_ = engine_.structureStamp();
  laidOut_ = true;
  parts_.resize(nodes_.size());
}

void UiSystem::walk(GameObject* go, const Rect& parentRect, const Map& parentMap, const Rect& clip, float alpha,
                    Canvas* canvas, int parent) {
  if (!go->activeInHierarchy()) {
    watched_.push_back({go, nullptr, nullptr, false, {}});
    return;
  }
  // Both classes are final, so their exact type names them: one pass over the
  // components with a type compare each, not two of casts.
  UiRect* r = nullptr;
  Slider* slider = nullptr;
  for (const auto& c : go->components()) {
    const std::type_info& t = typeid(*c);
    if (!r && t == typeid(UiRect))
      r = static_cast<UiRect*>(c.get());
    else if (!slider && t == typeid(Slider))
      slider = static_cast<Slider*>(c.get());
  }
  // A slider's fill and handle follow its value before they are laid out.
  if (slider) slider->updateVisuals();
  watched_.push_back({go, r, slider, true, inputsOf(go, r)});
  const Rect local = r ? r->layoutIn(parentRect) : parentRect;
  // Local scale about the pivot: own units -> parent units -> pixels.
  const Vec2 pivot = r ? r->pivot : Vec2(0.5f);
  const Vec2 s(go->transform()->localScale().x, go->transform()->localScale().y);
  const Vec2 p = local.min() + local.size() * pivot;
  Map m;
  m.origin = parentMap.apply(p - s * p);
  m.scale = parentMap.scale * s;
  const Vec2 a = m.apply(local.min()), b = m.apply(local.max());
  const Rect screen = Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
  const float nodeAlpha = alpha * (r ? r->alpha : 1.0f);
  if (r) {
    r->local_ = local;
    r->screen_ = screen;
  }
  nodes_.push_back({go, r, canvas, screen, clip, nodeAlpha, std::abs(m.scale.y), parent});
  const int self = static_cast<int>(nodes_.size()) - 1;
  const Rect childClip = r && r->clipChildren ? clip.intersect(screen) : clip;
  for (Transform* child : go->transform()->children())
    walk(child->gameObject(), local, m, childClip, nodeAlpha, canvas, self);
}

// ---------------------------------------------------------------- hits

// A node's graphics and widgets, found by casts the first time a layout is
// asked for them; they hold while no component comes or goes (the structure
// stamp).
bool UiSystem::partsCurrent() const {
  return laidOut_ && structure_ == engine_.structureStamp() && parts_.size() == nodes_.size();
}

const UiSystem::Parts& UiSystem::partsOf(std::size_t node) const {
  Parts& p = parts_[node];
  if (p.found) return p;
  p.found = true;
  p.graphics = static_cast<std::uint32_t>(graphics_.size());
  p.selectables = static_cast<std::uint32_t>(selectables_.size());
  for (const auto& c : nodes_[node].object->components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get())) graphics_.push_back(g);
    if (auto* s = dynamic_cast<Selectable*>(c.get())) selectables_.push_back(s);
    if (dynamic_cast<Canvas*>(c.get())) p.canvas = true;
  }
  p.graphicsEnd = static_cast<std::uint32_t>(graphics_.size());
  p.selectablesEnd = static_cast<std::uint32_t>(selectables_.size());
  return p;
}

Graphic* UiSystem::hitAt(const Vec2& pt, Canvas** canvas, int* node) const {
  const bool cached = partsCurrent();
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    const Node& n = nodes_[static_cast<std::size_t>(i)];
    if (n.alpha <= kInvisible || !n.screen.contains(pt) || !n.clip.contains(pt)) continue;
    // Last component first: it draws last on this object.
    Graphic* found = nullptr;
    if (cached) {
      const Parts& p = partsOf(static_cast<std::size_t>(i));
      for (std::uint32_t k = p.graphicsEnd; k > p.graphics; --k)
        if (Graphic* g = graphics_[k - 1]; g->raycastTarget && g->live()) {
          found = g;
          break;
        }
    } else {
      const auto& comps = n.object->components();
      for (auto c = comps.rbegin(); c != comps.rend() && !found; ++c)
        if (auto* g = dynamic_cast<Graphic*>(c->get()); g && g->raycastTarget && g->live()) found = g;
    }
    if (found) {
      if (canvas) *canvas = n.canvas;
      if (node) *node = i;
      return found;
    }
  }
  return nullptr;
}

Graphic* UiSystem::hitTest(const Vec2& pt, Canvas** canvas) const { return hitAt(pt, canvas, nullptr); }

Selectable* UiSystem::selectableOf(const Graphic* g) {
  if (!g) return nullptr;
  for (const Transform* t = g->transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    for (auto& c : go->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->live()) return s;
    if (go->getComponent<Canvas>()) break;
  }
  return nullptr;
}

// selectableOf for the graphic hit on a node, up the nodes (the hit node's
// ancestors are all nodes, up to its canvas's root).
Selectable* UiSystem::selectableAt(int node) const {
  if (!partsCurrent()) return nullptr;
  for (int i = node; i >= 0; i = nodes_[static_cast<std::size_t>(i)].parent) {
    const Parts& p = partsOf(static_cast<std::size_t>(i));
    for (std::uint32_t k = p.selectables; k < p.selectablesEnd; ++k)
      if (selectables_[k]->live()) return selectables_[k];
    if (p.canvas) break;
  }
  return nullptr;
}

// ---------------------------------------------------------------- input

void UiSystem::setFocus(Selectable* s) { focus_ = s; }

void UiSystem::moveFocus() {
  std::vector<Selectable*> order;
  for (const Node& n : nodes_) {
    if (n.alpha <= kInvisible) continue;
    for (auto& c : n.object->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->usable() && s->navigable) order.push_back(s);
  }
  if (order.empty()) {
    focus_ = nullptr;
    return;
  }
  auto it = std::find(order.begin(), order.end(), focus_.get());
  focus_ = it == order.end() || it + 1 == order.end() ? order.front() : *(it + 1);
}

void UiSystem::processInput() {
  layout();
  Input& in = engine_.input();
  const Vec2 pt = in.pointerPosition();
  Canvas* canvas = nullptr;
  int node = -1;
  Graphic* hit = hitAt(pt, &canvas, &node);
  Selectable* under = hit && partsCurrent() ? selectableAt(node) : selectableOf(hit);
  // Handlers run below may switch widgets off: hold the one under the pointer by handle.
  const Ref<Selectable> underRef(under);

  if (in.rawPressed()) {
    pressed_ = nullptr;
    if (hit) {
      if (canvas && canvas->claimsPointer) in.claimPointer();
      if (under && under->usable()) {
        pressed_ = under;
        if (auto* s = dynamic_cast<Slider*>(under)) s->setValue(s->valueAt(pt.x));
      }
    }
  }
  // A widget switched off or made non-interactable mid-press lets go.
  if (Selectable* p = pressed_.get(); p && !p->usable()) pressed_ = nullptr;
  // A slider follows the pointer while held, up to where it is let go.
  if (Selectable* p = pressed_.get(); p && (in.rawHeld() || in.rawReleased()))
    if (auto* s = dynamic_cast<Slider*>(p)) s->setValue(s->valueAt(pt.x));
  if (in.rawReleased()) {
    Selectable* p = pressed_.get();
    pressed_ = nullptr;
    if (auto* b = dynamic_cast<Button*>(p); b && b == underRef.get()) b->click();
  }

  if (Selectable* f = focus_.get(); f && !f->usable()) focus_ = nullptr;
  if (in.keyDown(Key::Tab)) moveFocus();
  if (in.keyDown(Key::Enter))
    if (auto* b = dynamic_cast<Button*>(focus_.get())) b->click();

  refreshStates(underRef.get());
}

void UiSystem::refreshStates(Selectable* under) {
  hover_ = under;
  Selectable* p = pressed_.get();
  // A held button shows pressed only while the pointer is over it; a slider
  // being dragged shows pressed wherever the pointer goes.
  Selectable* shownPressed = p && (p == under || dynamic_cast<Slider*>(p)) ? p : nullptr;
  auto swap = [](Ref<Selectable>& shown, Selectable* now, bool Selectable::*flag) {
    if (Selectable* old = shown.get(); old && old != now) old->*flag = false;
    if (now) now->*flag = true;
    shown = now;
  };
  swap(shownPressed_, shownPressed, &Selectable::pressed_);
  swap(shownHover_, under, &Selectable::hovered_);
  swap(shownFocus_, focus_.get(), &Selectable::focused_);
}

// ---------------------------------------------------------------- drawing

std::vector<UiQuad> UiSystem::buildDrawList() {
  layout();
  // Widgets show their state on their graphic before anything is drawn.
  for (const Node& n : nodes_)
    for (auto& c : n.object->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()))
        if (Graphic* g = s->graphic()) g->setTint(s->stateTint());

  std::vector<UiQuad> out;
  for (const Node& n : nodes_) {
    if (n.alpha <= kInvisible) continue;
    for (auto& c : n.object->components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->live()) continue;
      Vec4 color = g->color * g->tint();
      color.a *= n.alpha;
      if (color.a <= kInvisible) continue;
      if (auto* img = dynamic_cast<Image*>(g)) {
        if (n.screen.empty() || n.screen.intersect(n.clip).empty()) continue;
        UiQuad q;
        q.rect = n.screen;
        q.color = color;
        q.clip = n.clip;
        q.uv = img->uvRect;
        q.radius = std::clamp(img->cornerRadius * n.pixelsPerUnit, 0.0f, std::min(n.screen.w, n.screen.h) * 0.5f);
        if (img->texture && img->texture->valid()) {
          q.kind = UiQuad::Kind::Texture;
          q.texture = img->texture.get();
        }
        out.push_back(q);
      } else if (auto* txt = dynamic_cast<Text*>(g)) {
        TextLayout l = txt->layout(n.screen, n.pixelsPerUnit);
        if (!l.atlas) continue;
        for (const GlyphQuad& gq : l.quads) {
          if (gq.rect.intersect(n.clip).empty()) continue;
          UiQuad q;
          q.kind = UiQuad::Kind::Glyph;
          q.rect = gq.rect;
          q.uv = gq.uv;
          q.color = color;
          q.atlas = l.atlas;
          q.clip = n.clip;
          out.push_back(q);
        }
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------- per engine

namespace {
struct Installed {
  Engine* engine;
  std::weak_ptr<UiSystem> system;
};
std::vector<Installed>& installed() {
  static std::vector<Installed> list;
  return list;
}
}  // namespace

UiSystem* systemOf(Engine& engine) {
  auto& list = installed();
  // The hook owns the system, so it expires with its engine.
  std::erase_if(list, [](const Installed& i) { return i.system.expired(); });
  for (auto& i : list)
    if (i.engine == &engine) return i.system.lock().get();
  return nullptr;
}

UiSystem& install(Engine& engine) {
  if (UiSystem* s = systemOf(engine)) return *s;
  auto s = std::make_shared<UiSystem>(engine);
  engine.addInputHook([s](Engine&) { s->processInput(); });
  installed().push_back({&engine, s});
  return *s;
}

void layout(Engine& engine) {
  if (UiSystem* s = systemOf(engine)) {
    s->layout();
    return;
  }
  UiSystem(engine).layout();
}

std::vector<UiQuad> buildDrawList(Engine& engine) {
  if (UiSystem* s = systemOf(engine)) return s->buildDrawList();
  return UiSystem(engine).buildDrawList();
}

}  // namespace fontanal::engine::ui
