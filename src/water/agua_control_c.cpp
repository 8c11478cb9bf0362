/*
 * Adds the coloured piece's values to the common wiring. The piece delivers its colour in
 * beforeWiring, because handExtra copies colorCubeta into the inlets during the same start; inlets
 * that are not a FuenteTest3 are left unchanged.
 */
#include "water/agua_control_c.h"

#include "pieces/control_pieza_c.h"
#include "water/fuente_test3.h"

namespace fontanal {

void AguaControlC::beforeWiring() {
  if (auto* piece = gameObject()->getComponentInParent<ControlPiezaC>()) piece->entregarColor();
}

void AguaControlC::handExtra(InletBase& inlet, int k) {
  auto* in = dynamic_cast<FuenteTest3*>(&inlet);
  if (!in || k > 5) return;
  for (int j = 1; j <= 4; ++j) in->dirPlano[j] = dirCentro[j];
  in->tipoPieza = tipoPieza;
  in->colorCubeta = colorCubeta;
}

}  // namespace fontanal
