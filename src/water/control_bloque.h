#pragma once
#include "water/side_scan_base.h"

namespace fontanal {

// A switch block: scans its sides only when a water object enters its
// trigger volume, and when it comes to rest after moving; what it opened
// stays open until the next scan (see SideScanBase's table).
class ControlBloque : public SideScanBase {
 public:
  int contador = 0;  // scans run

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  void update() override;
  void doProcesoCambio();

 private:
  // Water met while the block was still gliding in stays inside its volume,
  // so no further entry comes once it stands: a block that moved scans again
  // on the first frame it is at rest.
  engine::Vec3 ultimaPosicion_{0};
  bool seMovio_ = false;

  FONTANAL_DECLARE_OPERATIONS();
};

}  // namespace fontanal
