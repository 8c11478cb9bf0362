#pragma once
#include "water/older_inlet_base.h"

namespace fontanal {

// The oldest pool inlet: two colours, a fountain over the pool (see OlderInletBase's table).
class FuenteCubeta : public OlderInletBase {
 protected:
  Rules rules() const override { return {2, true, false, false, true, false, false, false}; }
};

}  // namespace fontanal
