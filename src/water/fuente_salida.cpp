/*
 * Ties the opening of outlets to water passing through a trigger, with `activar` as the link
 * between the two ends. Entering water records its colour in `tagName` and schedules
 * doActivarEsfera by name; that call tags the outlets and shows them only if `activar` still
 * holds. Leaving runs doExit, which switches off the fountain and cascades at once and leaves the
 * outlets to a second delayed call.
 */
#include "water/fuente_salida.h"

#include "engine/collider.h"

namespace fontanal {

using namespace engine;

void FuenteSalida::update() { ++contadorUpdate; }

void FuenteSalida::onTriggerEnter(Collider& other) {
  ++contadorEnter;
  if (deaf()) return;
  activar = true;
  ontrigger0 = true;
  if (other.gameObject()->layer() != layers::kObjeto) return;
  triggered = true;
  ontrigger = true;
  // Its outlets hand on the colour of the water that came in.
  if (colourNumber(other.gameObject()->tag())) tagName = other.gameObject()->tag();
  if (activarFuente) setActive(Fuente, true);
  invoke("doActivarEsfera", espera);
}

void FuenteSalida::onTriggerStay(Collider& /*other*/) { ++contadorStay; }

void FuenteSalida::onTriggerExit(Collider& other) {
  ++contadorExit;
  if (deaf()) return;
  activar = false;
  ontrigger0 = false;
  // `triggered` pairs a closing with an accepted entry, so a repeated exit does nothing.
  if (other.gameObject()->layer() != layers::kObjeto || !triggered) return;
  triggered = false;
  doExit();
}

void FuenteSalida::doActivarEsfera() {
  // No guard: a late call still places the outlets (they stay off).
  for (int k = 1; k <= 4; ++k) {
    if (!esf[k]) continue;
    placeOutlet(k, onPosition(k));
    if (GameObject* s = esfera[k].get(); s && !tagName.empty()) s->setTag(tagName);
    if (activar) {
      setActive(esfera[k], true);
      setActive(Cascada[k], true);
    }
  }
}

void FuenteSalida::doExit() {
  ontrigger = false;
  setActive(Fuente, false);
  for (int k = 1; k <= 4; ++k) {
    if (!esf[k]) continue;
    placeOutlet(k, asidePosition(k));
    setActive(Cascada[k], false);
  }
  invoke("doDesactivarEsfera", 1.0f);
}

}  // namespace fontanal
