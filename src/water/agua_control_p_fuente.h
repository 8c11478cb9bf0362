#pragma once
#include <array>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "pieces/water_wiring.h"

namespace fontanal {

// Water control of a stone fountain: only removes the inlets it lacks.
class AguaControlPFuente : public engine::Behaviour, public WaterWiring {
 public:
  std::array<engine::Ref<engine::GameObject>, 5> origen;  // origen1 .. origen4

  void start() override;
};

}  // namespace fontanal
