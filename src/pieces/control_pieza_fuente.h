#pragma once
#include "pieces/piece_config_base.h"

namespace fontanal {

// Configuration of a fountain piece (grass, block, earth and brick fountains).
class ControlPiezaFuente : public PieceConfigBase {
 public:
  engine::Ref<engine::GameObject> objetoCollider;
  engine::Ref<engine::GameObject> objetoRenderer;
  std::array<bool, 5> cascada{};  // cascada1 .. cascada4: side k pours
  int color = 1;
  bool indicadorSuelo1 = false;

  NameFamily family() const override { return NameFamily::ControlPiezaFuente; }
  void setColor(int c) override;
  void awake() override;
  void start() override;
};

}  // namespace fontanal
