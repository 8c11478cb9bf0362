#pragma once
#include <array>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "pieces/water_wiring.h"

namespace fontanal {

// Water control of a fountain piece: no inlets and no body. Each pouring
// side's outlet sphere gives water of the fountain's colour from the start,
// and its cascade falls to whatever stands lower.
class AguaControlFuente : public engine::Behaviour, public WaterWiring {
 public:
  std::array<engine::Ref<engine::GameObject>, 5> casc;    // cascade objects
  std::array<engine::Ref<engine::GameObject>, 5> esfera;  // outlet spheres

  void start() override;
};

}  // namespace fontanal
