/*
 * Clones a spout when the active piece is uncovered and switches the exit sphere on with it.
 */
#include "water/cascada_test3.h"

namespace fontanal {

using namespace engine;

void CascadaTest3::start() {
  if (GameObject* s = esferaSalida.get()) s->setTag("color" + std::to_string(color));
}

void CascadaTest3::update() {
  if (activa != 1) return;
  if (covered()) {
    if (GameObject* s = surtidor.get()) engine().destroy(s);
    surtidor.reset();
  } else if (!surtidor) {
    // Colour is read only while surtidor is empty, so a standing spout keeps its colour until it
    // is cloned anew.
    spout(plantillaSurtidorK[color >= 1 && color <= 4 ? color : 1], 1.2f);
    if (GameObject* s = esferaSalida.get()) {
      s->setActive(true);
      s->setTag("color" + std::to_string(color));
    }
  }
}

}  // namespace fontanal
