#pragma once
#include "water/older_inlet_base.h"

namespace fontanal {

// The older spout pool inlet: no clones; the source switches on the pool's
// single outlet `esferaFuente1` and the spout `Fuente1` (a CascadaTest1)
// in the water's colour (see OlderInletBase).
class FuenteCubeta2 : public OlderInletBase {
 public:
  bool esf5 = true;
  engine::Ref<engine::GameObject> esferaFuente1;
  engine::Ref<engine::GameObject> Fuente1;

  void doInstanciarAgua() override;
  void doActivarEsfera() override;
  void doExit() override;
  void doDesactivar();

 protected:
  Rules rules() const override { return {3, false, true, false, false, false, false, false}; }
};

}  // namespace fontanal
