#pragma once
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// The older, simpler designer drag: the play pick, a carry that sets the
// piece at once (no smoothing, no refusal, no second plane), a climb of at
// most three levels against `mascara`, and a drop straight onto the guide
// plane. No glide, no water-detection switching, no sound.
class MoveBloqueDesign : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> planoGuia;
  engine::Ref<engine::GameObject> esferaGuia;
  engine::Ref<engine::GameObject> esferita;

  float varx = -20, vary = 20;
  float sphereRadius = 1;
  float distancia = 8;
  float subeRayo = 4.2f;
  float arribay = 8;
  std::uint32_t mascara;
  std::uint32_t mascaraPick;  // the pick ray: every ray layer but "Guia" (the designer's piece tops)

  engine::Ref<engine::GameObject> getTarget;
  bool isMouseDragging = false;
  bool faseA = false;
  engine::Ref<engine::GameObject> target1;
  float hitx = 0, hity = 0, hitz = 0;
  float variax = 0, variay = 0, variaz = 0;
  float orix = 0, oriy = 0, oriz = 0;

  MoveBloqueDesign();
  void update() override;
  engine::GameObject* pieza() const;

 private:
  void grab();
  void release();
  void carry();
  // The carry ray's hit when it meets a drop surface.
  bool carryRay(engine::RaycastHit& out) const;
};

}  // namespace fontanal
