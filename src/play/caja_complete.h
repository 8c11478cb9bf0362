#pragma once
#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// The level-complete box: "LEVEL n" in its labels, and next and home, or at
// the part's last level only the home button.
class CajaComplete : public engine::Behaviour {
 public:
  std::array<engine::Ref<engine::GameObject>, 11> labelLevel;  // labelLevel1 .. labelLevel11
  std::string texto;
  engine::Ref<engine::GameObject> buttonNext, buttonHome, buttonHome1;
  int nivelPack = 0;

  void start() override;
};

}  // namespace fontanal
