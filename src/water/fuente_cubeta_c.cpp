#include "water/fuente_cubeta_c.h"

// FuenteCubetaC differs from FuenteCubetaB only in its rules (see the header).
