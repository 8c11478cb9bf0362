#pragma once
#include "engine/behaviour.h"

namespace fontanal {

// On falling-water templates: shows the exit spheres beside the fall once
// the fall is complete (invoked by name from the template's animation).
class EndCascada : public engine::Behaviour {
 public:
  void activaEsferaSalida();

  FONTANAL_DECLARE_OPERATIONS();
};

}  // namespace fontanal
