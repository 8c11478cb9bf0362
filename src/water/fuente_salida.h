#pragma once
#include "water/older_inlet_base.h"

namespace fontanal {

// The oldest exit inlet: no water body, no materials. Water on "Objeto"
// switches its fountain `Fuente` on and, after `espera`, places and opens
// the outlets, tagged with the colour of that water; leaving moves them aside and switches them off 1 s
// later (see OlderInletBase).
class FuenteSalida : public OlderInletBase {
 public:
  engine::Ref<engine::GameObject> Fuente;
  // Nothing reads these counters.
  int contadorEnter = 0, contadorExit = 0, contadorStay = 0, contadorUpdate = 0;

  FuenteSalida() { wantsTriggerStay_ = true; }

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void doActivarEsfera() override;
  void doExit() override;

 protected:
  Rules rules() const override { return {0, true, false, false, false, false, false, false}; }
};

}  // namespace fontanal
