#pragma once
#include <string>

#include "engine/math.h"

#include "engine/behaviour.h"

namespace fontanal::content {

// The falling water's animation: the sheet grows down from the lip, and when
// the fall is complete the animation event calls `evento` by name on the
// object's behaviours (EndCascada's "activaEsferaSalida").
class FallingWaterAnimation : public engine::Behaviour {
 public:
  float duration = 0.6f;
  std::string evento = "activaEsferaSalida";

  void start() override;
  void update() override;

 private:
  float elapsed_ = 0;
  bool done_ = false;
  engine::Vec3 fullScale_{1};
};

}  // namespace fontanal::content
