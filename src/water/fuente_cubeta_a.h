#pragma once
#include <string>

#include "water/older_inlet_base.h"

namespace fontanal {

// The older three-colour pool inlet: water of another colour than the
// pool's is ignored entirely, on entry and on exit (see OlderInletBase).
class FuenteCubetaA : public OlderInletBase {
 public:
  int colorCubeta = 1;  // the pool's colour
  std::string checkColor;
  int colorCubeta1 = 0;  // colour of the last water seen

 protected:
  Rules rules() const override { return {3, false, true, true, true, false, true, true}; }
  bool admits(const engine::GameObject& w) override;
};

}  // namespace fontanal
