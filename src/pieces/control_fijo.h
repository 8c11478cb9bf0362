#pragma once
#include "pieces/piece_config_base.h"

namespace fontanal {

// Configuration of a solid block (fixed blocks, pillar blocks).
class ControlFijo : public PieceConfigBase {
 public:
  engine::Ref<engine::GameObject> objeto;
  std::array<engine::Ref<engine::GameObject>, 5> pilar;  // pilar1 .. pilar4

  NameFamily family() const override { return NameFamily::ControlFijo; }
  void start() override;
};

}  // namespace fontanal
