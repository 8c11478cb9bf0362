#include "water/fuente_cubeta.h"

// FuenteCubeta differs from the other older inlets only in its rules (see OlderInletBase).
