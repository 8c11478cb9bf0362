/*
 * On start, activates each of the two buttons that is assigned.
 */
#include "play/caja_solution.h"

namespace fontanal {

void CajaSolution::start() {
  for (const auto& b : {buttonOk, buttonCancel})
    if (b) b->setActive(true);
}

}  // namespace fontanal
