/*
 * Runs the click handlers only while usable() allows it.
 */
#include "engine/ui/button.h"

namespace fontanal::engine::ui {

bool Button::click() {
  if (!usable()) return false;
  onClick.invoke();
  return true;
}

}  // namespace fontanal::engine::ui
