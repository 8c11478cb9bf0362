/*
 * The title is looked up once, in awake, so a later change of `parte` leaves the labels as they
 * were.
 */
#include "frontend/label_parte.h"

#include "core/parts.h"
#include "core/shared/ui_manager_sel_script0.h"

namespace fontanal {

std::string_view labelParte::tituloDeParte(int parte) { return partTitle(parte); }

void labelParte::awake() {
  texto = std::string(tituloDeParte(shared::UIManagerSelScript0::parte));
  for (auto& l : labels)
    if (auto* t = l.get()) t->text = texto;
}

}  // namespace fontanal
