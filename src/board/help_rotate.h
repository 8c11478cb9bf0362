#pragma once
#include "engine/behaviour.h"
#include "engine/object.h"

namespace fontanal {

// The rotation hint: goes away once the player has turned the view, and
// remembers it in "helpRotation".
class HelpRotate : public engine::Behaviour {
 public:
  engine::Ref<engine::Behaviour> fadeOut;    // fades the hint out when enabled
  engine::Ref<engine::GameObject> Rotation;  // the hint itself
  bool checkSwipe = true;

  void update() override;
};

}  // namespace fontanal
