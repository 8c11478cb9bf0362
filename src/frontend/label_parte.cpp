#include "frontend/label_parte.h"

#include "core/shared/ui_manager_sel_script0.h"

namespace fontanal {

std::string_view labelParte::tituloDeParte(int parte) {
  static constexpr std::array<std::string_view, 11> kTitulos{
      "EASY", "HARD", "MASTER", "GENIUS", "NUEVOS", "MIX", "MIXnew", "MANIAC", "BASIC", "POOLS", "POOLS 6x6"};
  if (parte < 1 || parte > 11) return {};
  return kTitulos[static_cast<std::size_t>(parte - 1)];
}

void labelParte::awake() {
  texto = std::string(tituloDeParte(shared::UIManagerSelScript0::parte));
  for (auto& l : labels)
    if (auto* t = l.get()) t->text = texto;
}

}  // namespace fontanal
