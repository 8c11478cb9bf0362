#pragma once
#include "pieces/control_pieza_cubeta_b.h"

namespace fontanal {

// A pool configured like ControlPiezaCubetaB whose start step does nothing.
class ControlPiezaCubetaC : public ControlPiezaCubetaB {
 public:
  void start() override {}
};

}  // namespace fontanal
