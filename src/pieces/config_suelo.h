#pragma once
#include <memory>

#include "engine/behaviour.h"
#include "engine/render/material.h"

namespace fontanal {

// Picks the board floor's material by part.
class ConfigSuelo : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Material> material1, material2, material3, material4;  // material4 unused

  void awake() override;
};

}  // namespace fontanal
