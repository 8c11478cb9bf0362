#pragma once
#include "engine/behaviour.h"

namespace fontanal {

// Turns the designer's camera rig a quarter turn at a time about the vertical
// axis, on the designer's right and left requests. A request during a turn
// first snaps to the turn's target, so the rig always ends on a quarter.
class RotateCamera4 : public engine::Behaviour {
 public:
  float speed = 0.1f;
  float wantedRotationAngle = 0;
  float currentRotationAngle = 0;
  bool check = true;  // ready for a new turn

  void awake() override { check = true; }
  void update() override;
};

}  // namespace fontanal
