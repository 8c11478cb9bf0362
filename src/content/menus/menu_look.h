#pragma once
#include <string>

#include "engine/engine.h"
#include "engine/operations.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace fontanal::content::menus {

// The look shared by the menu screens: a sky-over-water backdrop, rounded
// buttons with a soft shadow, large bold labels. Sizes are canvas units of a
// canvas that scales between 1280 x 720 and 720 x 1280 at 1:1.
namespace colors {
inline const engine::Vec4 kInk{0.09f, 0.27f, 0.47f, 1.0f};  // dark blue text
inline const engine::Vec4 kWhite{1, 1, 1, 1};
inline const engine::Vec4 kShadow{0.04f, 0.18f, 0.35f, 0.35f};
inline const engine::Vec4 kPlay{1.0f, 0.70f, 0.20f, 1};  // warm orange
inline const engine::Vec4 kGreen{0.27f, 0.75f, 0.45f, 1};
inline const engine::Vec4 kCoral{0.94f, 0.42f, 0.38f, 1};
inline const engine::Vec4 kAqua{0.18f, 0.62f, 0.86f, 1};
inline const engine::Vec4 kCard{0.97f, 0.99f, 1.0f, 0.96f};
inline const engine::Vec4 kLocked{0.58f, 0.70f, 0.80f, 1};
inline const engine::Vec4 kGold{1.0f, 0.80f, 0.15f, 1};
}  // namespace colors

// A screen canvas (reference 1280 x 720, halfway between fitting width and
// height) with the backdrop stretched over it.
engine::GameObject* makeCanvas(engine::Engine& e, const std::string& name);
// An object with a UI rect under parent, pinned at anchor with its pivot at position.
engine::GameObject* makeNode(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                             const engine::Vec2& anchor, const engine::Vec2& position, const engine::Vec2& size);
// The same, stretched over its parent with insets.
engine::GameObject* makeFill(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                             const engine::Vec2& insetMin = engine::Vec2(0),
                             const engine::Vec2& insetMax = engine::Vec2(0));
engine::ui::Image* addImage(engine::GameObject* go, const engine::Vec4& color, float radius = 0.0f);
// A text on an object that has a UI rect.
engine::ui::Text* addText(engine::GameObject* go, const std::string& text, float size, const engine::Vec4& color,
                          bool bold = true, engine::ui::TextAlign align = engine::ui::TextAlign::MiddleCenter);
// A label filling its parent; with shadow, a darker copy sits a little below it.
engine::ui::Text* makeLabel(engine::Engine& e, engine::GameObject* parent, const std::string& text, float size,
                            const engine::Vec4& color, bool bold = true, bool shadow = false,
                            engine::ui::TextAlign align = engine::ui::TextAlign::MiddleCenter);
struct ButtonParts {
  engine::GameObject* root = nullptr;  // holds the shadow and the face: hide this
  engine::GameObject* face = nullptr;  // carries the Button
  engine::ui::Button* button = nullptr;
};
// A rounded button with a drop shadow and a white bold caption, bound to
// target's operation (with arg when given).
ButtonParts makeButton(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                       const std::string& caption, const engine::Vec4& color, const engine::Vec2& anchor,
                       const engine::Vec2& position, const engine::Vec2& size, engine::Behaviour* target,
                       const std::string& op, const engine::OpArg& arg = {}, float fontSize = 44.0f);
// A button nobody sees (the hidden switches): it still takes presses.
engine::GameObject* makeHiddenButton(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                                     const engine::Vec2& anchor, const engine::Vec2& position,
                                     engine::Behaviour* target, const std::string& op);
// A volume slider 0..1: track, fill and round handle.
engine::ui::Slider* makeSlider(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                               const engine::Vec2& anchor, const engine::Vec2& position, float width,
                               engine::Behaviour* target, const std::string& op);

}  // namespace fontanal::content::menus
