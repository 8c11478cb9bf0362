#pragma once
#include <string>

#include "engine/behaviour.h"

namespace fontanal::content::menus {

// Goes to another scene by a button or Esc: the way back out of the
// placeholder designer scenes.
class SceneLink : public engine::Behaviour {
  FONTANAL_DECLARE_OPERATIONS();

 public:
  std::string scene = "SelLevel1";

  void update() override;
  void irAEscena();
};

}  // namespace fontanal::content::menus
