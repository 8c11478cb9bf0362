#pragma once
#include "board/swipe_handler2.h"

namespace fontanal {

// The swipe turner that takes only swipes running around the screen centre,
// not toward or away from it.
class SwipeHandler3 : public SwipeHandler2 {
 public:
  // Its own flag; nothing reads it.
  static inline bool girado = false;

  bool permitidoGiro = true;   // the last swipe ran around the centre
  bool permitidoGiro1 = true;  // scene switch: flicks allowed at all
  float widthCenter = 0, heightCenter = 0;

  void start() override;

  // Whether a swipe from start to end (screen x, 0, screen y) runs around the centre.
  bool giroPermitido(const engine::Vec3& start, const engine::Vec3& end) const;

 protected:
  bool flickAllowed(const engine::Vec3& start, const engine::Vec3& end) override;
  void marcarGirado() override { girado = true; }
};

}  // namespace fontanal
