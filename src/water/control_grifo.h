#pragma once
#include "water/side_scan_base.h"

namespace fontanal {

// A tap: scans its sides every frame, standing or not; a marker follows the
// probes (see SideScanBase's table).
class ControlGrifo : public SideScanBase {
 public:
  bool checkCollisionSuelo = false;
  engine::Ref<engine::GameObject> esferita;

  void update() override;

 protected:
  void probed(int k, const engine::Vec3& p) override;
};

}  // namespace fontanal
