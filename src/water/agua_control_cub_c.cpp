#include "water/agua_control_cub_c.h"

// AguaControlCubC wires exactly as AguaControlCubB.
