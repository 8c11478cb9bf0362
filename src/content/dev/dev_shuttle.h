#pragma once
#include "engine/behaviour.h"
#include "engine/math.h"

namespace fontanal::content {

// Moves its object back and forth along x and turns it: a developer scene's
// moving part, so triggers and the frame loop can be watched working.
class DevShuttle : public engine::Behaviour {
 public:
  float amplitude = 30.0f;
  float period = 2.0f;  // seconds for one round trip
  float spin = 90.0f;   // degrees per second about y

  void start() override;
  void update() override;

 private:
  engine::Vec3 origin_{0};
  float phase_ = 0;
};

}  // namespace fontanal::content
