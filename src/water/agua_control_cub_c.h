#pragma once
#include "water/agua_control_cub_b.h"

namespace fontanal {

// The same as AguaControlCubB, for the templates that carry it.
class AguaControlCubC : public AguaControlCubB {};

}  // namespace fontanal
