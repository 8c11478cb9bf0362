#pragma once
#include "water/fuente_cubeta_b.h"

namespace fontanal {

// The three-colour pool inlet (see FuenteCubetaB's table).
class FuenteCubetaC : public FuenteCubetaB {
 protected:
  Rules rules() const override { return {3, true}; }
};

}  // namespace fontanal
