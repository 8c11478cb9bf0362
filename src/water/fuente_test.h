#pragma once
#include "water/older_inlet_base.h"

namespace fontanal {

// The oldest channel inlet: two colours, outlets moved aside before they go off (see OlderInletBase's table).
class FuenteTest : public OlderInletBase {
 protected:
  Rules rules() const override { return {2, true, false, false, false, true, false, false}; }
};

}  // namespace fontanal
