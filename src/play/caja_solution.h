#pragma once
#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// The solution confirmation box: both its buttons (OK, cancel) are shown
// when it starts.
class CajaSolution : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> buttonOk, buttonCancel;

  void start() override;
};

}  // namespace fontanal
