#pragma once
#include "water/cascada_test1.h"

namespace fontanal {

// A self-driven spout of any of the four colours, with its own exit sphere.
class CascadaTest3 : public CascadaTest1 {
 public:
  engine::Ref<engine::GameObject> esferaSalida;

  CascadaTest3() { activa = 1; }
  void start() override;
  void update() override;
};

}  // namespace fontanal
