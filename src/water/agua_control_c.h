#pragma once
#include "water/agua_control.h"

namespace fontanal {

// Water control of a coloured piece: inlets 1..5 also get the direction
// codes, the piece kind and the piece's colour. The colour is taken from the
// piece before wiring, whichever of the two starts first.
class AguaControlC : public AguaControl {
 protected:
  void beforeWiring() override;
  void handExtra(InletBase& inlet, int k) override;
};

}  // namespace fontanal
