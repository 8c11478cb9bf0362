/*
 * Destroys, at start, the side inlets whose ori flag is false.
 */
#include "water/agua_control_p_fuente.h"

namespace fontanal {

void AguaControlPFuente::start() {
  for (int k = 1; k <= 4; ++k)
    if (!ori[k])
      if (engine::GameObject* g = origen[k].get()) engine().destroy(g);
}

}  // namespace fontanal
