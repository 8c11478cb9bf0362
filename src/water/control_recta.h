#pragma once
#include <array>

#include "water/side_scan_base.h"

namespace fontanal {

// A straight: scans its sides every frame while it stands on something.
// Fed at side 1 it measures the drop beside side 3 and shows a waterfall
// there whose length follows the drop (see SideScanBase's table).
class ControlRecta : public SideScanBase {
 public:
  float distancia2 = 20.0f;  // horizontal offset of the height probe
  int lado = 3;              // side of the waterfall
  engine::Template plantilla;
  std::array<engine::Template, 5> plantillaK;             // the waterfall by water colour 1..4; unset: plantilla
  std::array<engine::Ref<engine::GameObject>, 5> fuente;  // fuente1 .. fuente4
  std::array<bool, 5> fuente_hay{};                       // fuente1_hay .. fuente4_hay
  bool instanciar3 = true;
  float altura3 = 0, altura3_old = 0;
  float distan_y = 0;
  engine::Vec3 vector2{0};
  int contador = 0;

  void update() override;
  void doControlAltura3();
  void doControlFuente3();
  // Whether the height probe at depth `distan_y` finds ground.
  bool CheckCollision(float distanY);

 protected:
  void opened(int k) override;
  void groundLost() override { removeWaterfalls(); }
  void dried() override { removeWaterfalls(); }

 private:
  void removeWaterfalls();
  int colorFuente3_ = 0;  // colour the side-3 waterfall was built in
};

}  // namespace fontanal
