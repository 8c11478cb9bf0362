#pragma once
#include "water/cascade_base.h"

namespace fontanal {

// A three-colour cascade for templates: no activation reset, no lips, no
// delays; the exit sphere shows at once with the fall.
class CascadaTestB : public CascadeBase {
 public:
  std::array<engine::Template, 4> plantillaCortaK;  // colours 1..3
  std::array<engine::Template, 4> plantillaLargaK;

  void update() override;

 private:
  void build();
};

}  // namespace fontanal
