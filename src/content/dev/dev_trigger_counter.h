#pragma once
#include "engine/behaviour.h"

namespace fontanal::content {

// Counts what enters and leaves its trigger; its counts show in the report.
class DevTriggerCounter : public engine::Behaviour {
 public:
  int entered = 0;
  int left = 0;
  void onTriggerEnter(engine::Collider&) override { ++entered; }
  void onTriggerExit(engine::Collider&) override { ++left; }
};

}  // namespace fontanal::content
