#pragma once
#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// As Leveltexto1, with eight labels.
class Leveltexto2 : public engine::Behaviour {
 public:
  std::string texto;
  std::array<engine::Ref<engine::GameObject>, 8> textos;  // texto1 .. texto8

  void start() override;
};

}  // namespace fontanal
