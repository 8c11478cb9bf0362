#pragma once
#include "engine/behaviour.h"

namespace fontanal {

// On the completion object: raises the part's progress record to the level
// just completed, once, when the object starts. The record only grows.
class LevelComplete : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace fontanal
