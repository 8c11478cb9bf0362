#pragma once
#include <array>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"

namespace fontanal {

// Marks the fifty level buttons of the current part as completed, next or
// locked from the part's progress, once when the screen is created.
class SelectLevel1 : public engine::Behaviour {
 public:
  // Index i: the button of level i + 1 within the part.
  std::array<engine::Ref<engine::GameObject>, 50> cuadroActivo;  // frame of an open level
  std::array<engine::Ref<engine::GameObject>, 50> candados;      // lock mark
  std::array<engine::Ref<engine::GameObject>, 50> checkOk;       // completed mark
  engine::Ref<engine::ui::Text> texto1;                          // part 1 only: the progress as a number
  engine::Ref<engine::GameObject> etiqueta1;                     // the caption of that number, shown with it
  engine::Ref<engine::GameObject> flecha;                        // paging hint, hidden from part 6 on
  int levelMax = 0;

  void awake() override;
};

}  // namespace fontanal
