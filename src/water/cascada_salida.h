#pragma once
#include "water/cascade_base.h"

namespace fontanal {

// A fixed fall of height 2, built once.
class CascadaSalida : public CascadeBase {
 public:
  engine::Template plantillaCascada;

  void update() override;
};

}  // namespace fontanal
