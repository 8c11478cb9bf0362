#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// Clones one whole-level template, chosen by the current level, at the origin.
class UIManagerScript2 : public engine::Behaviour {
 public:
  std::vector<engine::Template> niveles;  // whole-level templates
  int nivel = 0;                          // the index cloned

  void awake() override;
};

}  // namespace fontanal
