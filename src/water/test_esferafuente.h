#pragma once
#include <string>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// Watches the tag of one outlet sphere (a debugging aid; nothing reads it).
class testEsferafuente : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> esfera;
  std::string tag1;
  std::string tagold;

  void start() override;
  void update() override;
};

}  // namespace fontanal
