#pragma once
#include "water/side_scan_base.h"

namespace fontanal {

// A switch block: scans its sides only when a water object enters its
// trigger volume; what it opened stays open until the next scan (see
// SideScanBase's table).
class ControlBloque : public SideScanBase {
 public:
  int contador = 0;  // scans run

  void onTriggerEnter(engine::Collider& other) override;
  void doProcesoCambio();

  FONTANAL_DECLARE_OPERATIONS();
};

}  // namespace fontanal
