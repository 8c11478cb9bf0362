#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"

namespace fontanal::engine::ui {

// Tints of a widget's graphic for each state, multiplied with its colour.
struct ColorBlock {
  Vec4 normal{1, 1, 1, 1};
  Vec4 highlighted{0.96f, 0.96f, 0.96f, 1};
  Vec4 pressed{0.78f, 0.78f, 0.78f, 1};
  Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// What buttons and sliders share: the interactable flag, the graphic that
// shows their state, and the state the UI system keeps for them.
class Selectable : public Component {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  // A non-interactable widget still takes presses (nothing behind it sees
  // them) but does nothing with them.
  bool interactable = true;
  // Tinted to show the state; null: the first graphic on this object.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  // Keyboard focus can land here (Tab).
  bool navigable = true;

  Graphic* graphic() const;
  // Live and interactable: clicks and drags count.
  bool usable() const { return interactable && live(); }
  State state() const;
  Vec4 stateTint() const;

  bool hovered() const { return hovered_; }
  bool pressedNow() const { return pressed_; }
  bool focused() const { return focused_; }

 private:
  friend class UiSystem;
  bool hovered_ = false;  // the pointer is over it
  bool pressed_ = false;  // held down on it with the pointer over it
  bool focused_ = false;  // keyboard focus
};

}  // namespace fontanal::engine::ui
