#include "engine/ui/ui_system.h"

#include <algorithm>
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

void UiSystem::layout() {
  nodes_.clear();
  const int w = engine_.screenWidth(), h = engine_.screenHeight();
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::live())
    if (&c->engine() == &engine_ && !hasCanvasAbove(c->gameObject())) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->serial_ < b->serial_;
  });
  const Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
  for (Canvas* c : roots) {
    const float sf = c->scaleFor(w, h);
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
    nodes_.push_back({go, r, c, screen, screen, alpha, sf});
    for (Transform* child : go->transform()->children()) walk(child->gameObject(), local, m, screen, alpha, c);
  }
}

void UiSystem::walk(GameObject* go, const Rect& parentRect, const Map& parentMap, const Rect& clip, float alpha,
                    Canvas* canvas) {
  if (!go->activeInHierarchy()) return;
  // Both classes are final, so their exact type names them: one pass over the
  // components with a type compare each, not two of casts (this walk runs
  // every frame over the whole UI).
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
  nodes_.push_back({go, r, canvas, screen, clip, nodeAlpha, std::abs(m.scale.y)});
  const Rect childClip = r && r->clipChildren ? clip.intersect(screen) : clip;
  for (Transform* child : go->transform()->children())
    walk(child->gameObject(), local, m, childClip, nodeAlpha, canvas);
}

// ---------------------------------------------------------------- hits

Graphic* UiSystem::hitTest(const Vec2& pt, Canvas** canvas) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const Node& n = *it;
    if (n.alpha <= kInvisible || !n.screen.contains(pt) || !n.clip.contains(pt)) continue;
    // Last component first: it draws last on this object.
    const auto& comps = n.object->components();
    for (auto c = comps.rbegin(); c != comps.rend(); ++c) {
      auto* g = dynamic_cast<Graphic*>(c->get());
      if (g && g->raycastTarget && g->live()) {
        if (canvas) *canvas = n.canvas;
        return g;
      }
    }
  }
  return nullptr;
}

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
  Graphic* hit = hitTest(pt, &canvas);
  Selectable* under = selectableOf(hit);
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
