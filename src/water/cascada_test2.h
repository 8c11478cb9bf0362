#pragma once
#include "water/cascade_base.h"

namespace fontanal {

// The cascade of a fountain piece: rebuilds only when the height changes, has
// three falls per colour, and never switches its exit sphere on itself (the
// falling-water template's EndCascada does, when its fall is complete).
class CascadaTest2 : public CascadeBase {
 public:
  // plantillaCaidaK[c][i]: colour c, i = 0 height 1, 1 heights 2-3, 2 heights 4-5.
  std::array<std::array<engine::Template, 3>, 5> plantillaCaidaK;

  struct Row {
    float y, sx, sy, sz, o, filterOut, filterY;
  };
  static const Row& row(int height);

  void onEnable() override;
  void start() override;
  void update() override;

 private:
  void rebuild();
};

}  // namespace fontanal
