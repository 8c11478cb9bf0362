#pragma once
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object.h"

namespace fontanal {

class SwipeHandler2;

// A camera that follows a target with an offset and looks at it; swipes and
// the up / down arrows turn the offset a quarter.
class CameraMotor : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> lookAt;
  engine::Ref<engine::GameObject> objeto;  // placed on the goal every step
  engine::Ref<SwipeHandler2> swipe;        // reports finished swipes; null: none
  engine::Vec3 offset{0};
  float smoothSpeed = 7.5f;
  float distance = 5;
  float xOffset = 0, yOffset = 0;
  float dist = 0;

  void start() override;
  void fixedUpdate() override;
  void update() override;
};

}  // namespace fontanal
