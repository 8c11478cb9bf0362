#pragma once
#include "pieces/piece_config_base.h"

namespace fontanal {

// Configuration of a stone fountain.
class ControlPiezaPfuente : public PieceConfigBase {
 public:
  engine::Ref<engine::GameObject> objeto;
  std::array<bool, 5> ori{};  // ori1 .. ori4

  NameFamily family() const override { return NameFamily::ControlPiezaPfuente; }
  void awake() override;
  void start() override;
};

}  // namespace fontanal
