/*
 * Sets up a fountain's four sides at start: pouring sides get their colour, the others lose
 * cascade and sphere.
 */
#include "water/agua_control_fuente.h"

#include "water/cascade_base.h"

namespace fontanal {

using namespace engine;

void AguaControlFuente::start() {
  for (int k = 1; k <= 4; ++k) {
    GameObject* c = casc[k].get();
    GameObject* s = esfera[k].get();
    if (cascada[k]) {
      if (c)
        if (auto* cb = c->getComponent<CascadeBase>()) cb->color = color;
      if (s) {
        // Colour 2 gives the tag "color2". Tagging comes first so that an inactive sphere is
        // already coloured when it becomes active.
        s->setTag("color" + std::to_string(color));
        s->setActive(true);
      }
    } else {
      if (c) engine().destroy(c);
      if (s) engine().destroy(s);
    }
  }
}

}  // namespace fontanal
