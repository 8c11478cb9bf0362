/*
 * Builds the menu widgets by stacking plain objects with UI rects, images and texts. makeCanvas
 * gives the root that a screen's widgets hang under; makeNode and makeFill add fixed-size and
 * stretched rects, and the button, label and slider helpers are composed from those. A control
 * takes presses through its own image, so the decorative images laid around it turn raycastTarget
 * off. Controls report back by calling a named operation on a target Behaviour.
 */
#include "content/menus/menu_look.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/canvas.h"

namespace fontanal::content::menus {

using namespace engine;

namespace {

// t is clamped to 0..1, so the result never leaves the range between a and b.
Vec4 mix(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Sky fading to a bright horizon, then water with soft ripple bands going deeper.
std::shared_ptr<Texture> backdrop() {
  // Painted on the first call and then shared by every canvas, so a change to this texture would
  // show on all of them.
  static std::shared_ptr<Texture> tex = [] {
    constexpr int W = 64, H = 256;
    auto t = std::make_shared<Texture>("menu_backdrop", W, H);
    t->wrap = Texture::Wrap::Clamp;
    t->mipmaps = false;
    const Vec4 skyTop{0.36f, 0.70f, 0.96f, 1}, horizon{0.80f, 0.93f, 0.99f, 1};
    const Vec4 shallow{0.30f, 0.74f, 0.86f, 1}, deep{0.07f, 0.36f, 0.62f, 1};
    constexpr float kHorizon = 0.42f;  // from the bottom
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const float v = (static_cast<float>(y) + 0.5f) / H, u = (static_cast<float>(x) + 0.5f) / W;
        Vec4 c;
        if (v > kHorizon) {
          // An exponent below 1 leaves the horizon colour quickly: halfway up the sky the mix is
          // already 0.5^0.8 = 0.57.
          c = mix(horizon, skyTop, std::pow((v - kHorizon) / (1 - kHorizon), 0.8f));
        } else {
          // Depth below the horizon: near 0 at the waterline, near 1 at the bottom edge.
          const float d = (kHorizon - v) / kHorizon;
          c = mix(shallow, deep, d);
          // Ripples: thin lighter bands, wavier and wider toward the viewer.
          const float band = std::sin((d * d * 26.0f + 0.6f * std::sin(u * 6.2832f * 2 + d * 9)) * 3.1416f);
          // Only wave crests above 0.86 show, which keeps the bands thin. The strongest adds 0.14
          // * 0.9 = 0.126 of white near the horizon and half that at the bottom.
          c = mix(c, Vec4(1), std::max(0.0f, band - 0.86f) * 0.9f * (1 - d * 0.5f));
        }
        // Each channel is a blend of values within 0..1, so the byte casts cannot overflow.
        t->setPixel(x, y,
                    {static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                     static_cast<std::uint8_t>(c.b * 255), 255});
      }
    t->changed();
    return t;
  }();
  return tex;
}

}  // namespace

GameObject* makeNode(Engine& e, GameObject* parent, const std::string& name, const Vec2& anchor, const Vec2& position,
                     const Vec2& size) {
  GameObject* go = e.createObject(name, parent ? parent->transform() : nullptr);
  go->setLayer(5);
  go->addComponent<ui::UiRect>()->place(anchor, position, size);
  return go;
}

GameObject* makeFill(Engine& e, GameObject* parent, const std::string& name, const Vec2& insetMin,
                     const Vec2& insetMax) {
  GameObject* go = e.createObject(name, parent ? parent->transform() : nullptr);
  go->setLayer(5);
  go->addComponent<ui::UiRect>()->stretch(Vec2(0), Vec2(1), insetMin, insetMax);
  return go;
}

ui::Image* addImage(GameObject* go, const Vec4& color, float radius) {
  auto* img = go->addComponent<ui::Image>();
  img->color = color;
  img->cornerRadius = radius;
  return img;
}

GameObject* makeCanvas(Engine& e, const std::string& name) {
  GameObject* go = e.createObject(name);
  go->setLayer(5);
  auto* c = go->addComponent<ui::Canvas>();
  c->referenceResolution = Vec2(1280, 720);
  c->matchWidthOrHeight = 0.5f;
  go->addComponent<ui::UiRect>();
  // Created before any other child, so that widgets added to the canvas later lie over it.
  GameObject* bg = makeFill(e, go, "Fondo");
  ui::Image* img = addImage(bg, Vec4(1));
  img->texture = backdrop();
  img->raycastTarget = false;
  return go;
}

ui::Text* addText(GameObject* go, const std::string& text, float size, const Vec4& color, bool bold,
                  ui::TextAlign align) {
  auto* t = go->addComponent<ui::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  t->alignment = align;
  return t;
}

// The shadow is a second text with its own copy of the string, and only the front text is
// returned: code that changes the caption later must also change "Sombra". Opposite insets move
// the copy without resizing it; at size 44 it shifts 1.76 right and 2.2 down.
ui::Text* makeLabel(Engine& e, GameObject* parent, const std::string& text, float size, const Vec4& color, bool bold,
                    bool shadow, ui::TextAlign align) {
  auto make = [&](const std::string& n, const Vec2& off, const Vec4& col) {
    return addText(makeFill(e, parent, n, off, -off), text, size, col, bold, align);
  };
  if (shadow) make("Sombra", Vec2(size * 0.04f, -size * 0.05f), colors::kShadow);
  return make("Texto", Vec2(0), color);
}

// The corner radius follows the shorter side: 300 x 120 gives 120 * 0.32 = 38.4. A null target
// leaves the button without an operation, and an empty caption adds no label, so the caller can
// put its own content on the face.
ButtonParts makeButton(Engine& e, GameObject* parent, const std::string& name, const std::string& caption,
                       const Vec4& color, const Vec2& anchor, const Vec2& position, const Vec2& size, Behaviour* target,
                       const std::string& op, const OpArg& arg, float fontSize) {
  // A button sized later by a grid gets a radius for a small button.
  const float radius = size.x > 0 && size.y > 0 ? std::min(size.x, size.y) * 0.32f : 18.0f;
  // The shadow sits beside the face under one holder, so hiding the holder hides both.
  GameObject* holder = makeNode(e, parent, name, anchor, position, size);
  // Equal and opposite insets keep the face's size and shift the shadow 2 right and 7 down.
  GameObject* shadow = makeFill(e, holder, "Sombra", Vec2(2, -7), Vec2(-2, 7));
  addImage(shadow, colors::kShadow, radius)->raycastTarget = false;
  GameObject* face = makeFill(e, holder, "Cara");
  ui::Image* img = addImage(face, color, radius);
  auto* b = face->addComponent<ui::Button>();
  b->targetGraphic = img;
  b->colors.highlighted = Vec4(1.06f, 1.06f, 1.06f, 1);
  b->colors.pressed = Vec4(0.82f, 0.82f, 0.86f, 1);
  if (target) b->onClick.add(target, op, arg);
  // A lighter top half gives the face some body.
  GameObject* shine = makeFill(e, face, "Brillo", Vec2(6, size.y * 0.5f), Vec2(6, 5));
  addImage(shine, Vec4(1, 1, 1, 0.18f), radius * 0.8f)->raycastTarget = false;
  if (!caption.empty()) makeLabel(e, face, caption, fontSize, colors::kWhite, true, true);
  return {holder, face, b};
}

// The image has zero alpha but stays a raycast target, which is what lets it take presses. It is
// kept out of navigation so that focus cannot land on something unseen.
GameObject* makeHiddenButton(Engine& e, GameObject* parent, const std::string& name, const Vec2& anchor,
                             const Vec2& position, Behaviour* target, const std::string& op) {
  GameObject* go = makeNode(e, parent, name, anchor, position, Vec2(84, 84));
  addImage(go, Vec4(1, 1, 1, 0));
  auto* b = go->addComponent<ui::Button>();
  b->navigable = false;
  b->onClick.add(target, op);
  return go;
}

// The track carries the Slider, with the fill and handle as its children; both must exist before
// their rects are handed over. Radii are half the height, giving round ends: 13 for the 26 track,
// 29 for the 58 handle.
ui::Slider* makeSlider(Engine& e, GameObject* parent, const std::string& name, const Vec2& anchor, const Vec2& position,
                       float width, Behaviour* target, const std::string& op) {
  GameObject* track = makeNode(e, parent, name, anchor, position, Vec2(width, 26));
  addImage(track, Vec4(0.80f, 0.88f, 0.95f, 1), 13);
  auto* s = track->addComponent<ui::Slider>();
  s->colors.highlighted = Vec4(1);
  GameObject* fill = makeFill(e, track, "Relleno");
  addImage(fill, colors::kAqua, 13)->raycastTarget = false;
  GameObject* handle = makeNode(e, track, "Asa", Vec2(0, 0.5f), Vec2(0), Vec2(58, 58));
  addImage(handle, colors::kShadow, 29);  // a press on the handle counts for the slider
  // The handle's own image serves as the shadow. These insets leave a 52 x 52 knob, round at
  // radius 26 and raised 2 units, so more shadow shows beneath it.
  GameObject* knob = makeFill(e, handle, "Bola", Vec2(3, 5), Vec2(3, 1));
  addImage(knob, colors::kWhite, 26)->raycastTarget = false;
  s->fillRect = fill->getComponent<ui::UiRect>();
  s->handleRect = handle->getComponent<ui::UiRect>();
  s->targetGraphic = knob->getComponent<ui::Image>();
  if (target) s->onValueChanged.add(target, op);
  return s;
}

}  // namespace fontanal::content::menus
