#pragma once
#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace fontanal {

// Keeps `esferaControl` at the centre of the screen, at the main camera's
// near plane, in screen units.
class GrupoLev0_1 : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> esferaControl;

  void awake() override { centrar(); }
  void update() override { centrar(); }

 private:
  void centrar();
};

}  // namespace fontanal
