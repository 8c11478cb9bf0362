#pragma once
#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// A level title of "LEVEL n" in up to eleven labels, for every part.
class Leveltexto1 : public engine::Behaviour {
 public:
  std::string texto;
  std::array<engine::Ref<engine::GameObject>, 11> textos;  // texto1 .. texto11

  void start() override;
};

}  // namespace fontanal
