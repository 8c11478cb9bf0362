#pragma once
#include <array>
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// A spout on top of a piece while nothing stands on it, driven by the older
// pool inlet (`color`, `activa`).
class CascadaTest1 : public engine::Behaviour {
 public:
  int color = 1;
  int activa = 0;
  std::uint32_t mascaraSuelo = 0;
  float distan_y = 8.0f;
  float sphereRadius = 2.0f;
  std::array<engine::Template, 5> plantillaSurtidorK;  // spouts 1..4 (4: any other colour)
  engine::Ref<engine::GameObject> esferita;            // probe marker
  engine::Ref<engine::GameObject> surtidor;            // the spout clone

  void update() override;

 protected:
  // Whether anything stands on the piece; the probe marker follows the probe.
  bool covered();
  void spout(const engine::Template& t, float y);
};

}  // namespace fontanal
