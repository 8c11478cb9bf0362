#pragma once
#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace fontanal::content::menus {

// Shows `target` only on a screen clearly taller than wide, where there is
// room for it; hides it on a wide one. Checked when created and every frame.
class UprightOnly : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;

  void awake() override { apply(); }
  void update() override { apply(); }

 private:
  void apply();
};

}  // namespace fontanal::content::menus
