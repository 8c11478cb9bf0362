#pragma once
#include "core/shared/ui_manager_script.h"
#include "engine/behaviour.h"

namespace fontanal {

// Quarter turns of its object (a camera pivot) asked for by the play
// screen's turn buttons through giroDerecha / giroIzda.
class RotateCamera3 : public engine::Behaviour {
 public:
  float speed = 0.1f;
  float wantedRotationAngle = 0;
  float currentRotationAngle = 0;
  bool check = true;  // ready for a new request

  void update() override;

 private:
  int turning_ = 0;  // +1 right, -1 left, 0 none: the request being carried out
};

}  // namespace fontanal
