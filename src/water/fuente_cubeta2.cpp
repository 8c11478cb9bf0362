#include "water/fuente_cubeta2.h"

#include "water/aguas_control.h"
#include "water/cascada_test1.h"

namespace fontanal {

using namespace engine;

void FuenteCubeta2::doInstanciarAgua() {
  // The templates of the colour are chosen, but nothing is cloned.
  if (AguasControl* b = body()) b->hayOrigen = origen;
}

void FuenteCubeta2::doActivarEsfera() {
  if (!triggered || !esf5) return;
  if (GameObject* s = esferaFuente1.get()) {
    s->setActive(true);
    s->setTag(tagName);
  }
  if (GameObject* f = Fuente1.get())
    if (auto* spout = f->getComponent<CascadaTest1>()) {
      // The spout carries the water's own colour, as its tagged sphere does.
      const int own = colourNumber(tagName);
      spout->color = own ? own : color;
      spout->activa = 1;
    }
}

void FuenteCubeta2::doExit() { doDesactivar(); }

void FuenteCubeta2::doDesactivar() {
  if (activarDiferido) {
    // Only stops waiting: the spout is the source's.
    activarDiferido = false;
    ontrigger = false;
    return;
  }
  ontrigger = false;
  if (esf5) {
    setActive(esferaFuente1, false);
    if (GameObject* f = Fuente1.get())
      if (auto* spout = f->getComponent<CascadaTest1>()) {
        spout->color = color;
        spout->activa = 0;
      }
  }
  if (AguasControl* b = body()) b->hayOrigen = 0;
}

}  // namespace fontanal
