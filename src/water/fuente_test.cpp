#include "water/fuente_test.h"

// FuenteTest differs from the other older inlets only in its rules (see OlderInletBase).
