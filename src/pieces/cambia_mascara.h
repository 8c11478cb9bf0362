#pragma once
#include "pieces/piece_config_base.h"

namespace fontanal {

// Configuration of a side brick: a drop surface that refuses drops.
class cambiaMascara : public PieceConfigBase {
 public:
  engine::Ref<engine::GameObject> objetoCollider;
  engine::Ref<engine::GameObject> objetoRenderer;

  NameFamily family() const override { return NameFamily::cambiaMascara; }
  void awake() override;
  void start() override;
};

}  // namespace fontanal
