#pragma once
#include "water/agua_control.h"

namespace fontanal {

// Water control of a pool: five inlets, no sixth outlet, no centre retagging;
// its colour and kind go to inlets 1..5 as colorCubeta and tipoFuente.
class AguaControlCubB : public AguaControl {
 protected:
  int inlets() const override { return 5; }
  bool retagsCentre() const override { return false; }
  void handExtra(InletBase& inlet, int k) override;
};

}  // namespace fontanal
