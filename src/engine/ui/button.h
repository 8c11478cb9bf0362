#pragma once
#include "engine/ui/op_event.h"
#include "engine/ui/selectable.h"

namespace fontanal::engine::ui {

// Clicks when a press that began on it is released over it, or when it has
// the keyboard focus and Enter is pressed.
class Button : public Selectable {
 public:
  OpEvent onClick;

  // Runs the click handlers if the button is live and interactable; returns
  // whether it did.
  bool click();
};

}  // namespace fontanal::engine::ui
