#include "play/level_labels.h"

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

}  // namespace fontanal::labels
