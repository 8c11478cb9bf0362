#pragma once
#include "pieces/piece_config_base.h"

namespace fontanal {

// Configuration of a pool.
class ControlPiezaCubetaB : public PieceConfigBase {
 public:
  engine::Ref<engine::GameObject> objeto;   // body
  engine::Ref<engine::GameObject> objeto1;  // second visible part
  std::shared_ptr<engine::Material> materialFijo1;
  std::array<bool, 6> ori{};  // ori1 .. ori5
  int color = 1;
  int tipoFuente = 1;

  NameFamily family() const override { return NameFamily::ControlPiezaCubetaB; }
  void setColor(int c) override;
  void awake() override;
  void start() override;
};

}  // namespace fontanal
