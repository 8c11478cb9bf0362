#pragma once
#include <cstdint>

#include "board/drag_base.h"
#include "engine/engine.h"

namespace fontanal {

// The older, simpler designer drag: the play pick, a carry that sets the
// piece at once (no smoothing, no refusal, no second plane), a climb of at
// most three levels against `mascara`, and a drop straight onto the guide
// plane. No glide, no water-detection switching, no sound.
class MoveBloqueDesign : public DragBase {
 public:
  // The markers, settings and carry state are DragBase's.
  std::uint32_t mascaraPick;  // the pick ray: every ray layer but "Guia" (the designer's piece tops)

  MoveBloqueDesign();
  void update() override;

 private:
  void grab();
  void release();
  void carry();
  // The carry ray's hit when it meets a drop surface.
  bool carryRay(engine::RaycastHit& out) const;
};

}  // namespace fontanal
