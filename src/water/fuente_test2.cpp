#include "water/fuente_test2.h"

// FuenteTest2 differs from the other older inlets only in its rules (see OlderInletBase).
