#include "pieces/control_pieza_cubeta_c.h"

// ControlPiezaCubetaC is ControlPiezaCubetaB without the start step.
