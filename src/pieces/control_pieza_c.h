#pragma once
#include <memory>

#include "pieces/control_pieza.h"

namespace fontanal {

// Configuration of a coloured piece (target fountains and coloured channels):
// never movable in play, never a drop target, shows its colour on its ring.
class ControlPiezaC : public ControlPieza {
 public:
  int tipoPieza = 2;
  int color = 1;
  engine::Ref<engine::GameObject> circulo;                     // optional colour ring
  std::array<std::shared_ptr<engine::Material>, 5> materialK;  // material1 .. material4

  NameFamily family() const override { return NameFamily::ControlPiezaC; }
  void setColor(int c) override;
  void awake() override;
  void start() override;

  // Hands the colour to the water control; called by the board builder's
  // setColor, by this start step and by the water control before it wires,
  // so the inlets get it whichever starts first.
  void entregarColor();
};

}  // namespace fontanal
