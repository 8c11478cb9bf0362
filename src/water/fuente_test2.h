#pragma once
#include "water/older_inlet_base.h"

namespace fontanal {

// The older three-colour channel inlet (see OlderInletBase's table).
class FuenteTest2 : public OlderInletBase {
 protected:
  Rules rules() const override { return {3, false, true, true, false, false, true, false}; }
};

}  // namespace fontanal
