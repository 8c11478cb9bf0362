/*
 * These label helpers treat a null object and one without a Text component alike, so callers can
 * pass unset scene references unchecked.
 */
#include "play/level_labels.h"

#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/ui/text.h"

namespace fontanal::labels {

void setText(const engine::Ref<engine::GameObject>& go, const std::string& text) {
  if (!go) return;
  if (auto* t = go->getComponent<engine::ui::Text>()) t->text = text;
}

std::string textOf(const engine::Ref<engine::GameObject>& go) {
  if (!go) return {};
  auto* t = go->getComponent<engine::ui::Text>();
  return t ? t->text : std::string();
}

// Both shared values are read at call time, so a title already written does not follow a later
// level change.
std::string levelTitle() {
  return "LEVEL " +
         std::to_string(levelInPart(shared::ControladorJuego::nivelActual, shared::UIManagerSelScript0::parte));
}

}  // namespace fontanal::labels
