#pragma once
#include "water/cascade_base.h"

namespace fontanal {

// A one-template cascade for templates, always probing toward -z.
class CascadaTest4 : public CascadeBase {
 public:
  engine::Template plantillaCascada;
  engine::Ref<engine::GameObject> esferita;  // probe marker

  void update() override;
};

}  // namespace fontanal
