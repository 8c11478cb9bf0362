/*
 * Awake hands over the plain values and tipoPieza but not the colour, which goes through
 * entregarColor. That does nothing until the clone exists, so start repeats it for a colour set
 * earlier.
 */
#include "pieces/control_pieza_c.h"

namespace fontanal {

using namespace engine;

void ControlPiezaC::setColor(int c) {
  color = c;
  entregarColor();
}

void ControlPiezaC::entregarColor() {
  if (WaterWiring* w = wiring()) w->colorCubeta = color;
}

void ControlPiezaC::awake() {
  if (WaterWiring* w = cloneWaterControl(0.1f)) {
    handPlainValues(*w);
    w->tipoPieza = tipoPieza;
  }
}

void ControlPiezaC::start() {
  entregarColor();
  // The range check keeps the index inside materialK's used slots; another colour leaves the ring
  // as it is.
  if (GameObject* c = circulo.get())
    if (color >= 1 && color <= 4) setMaterial(c, materialK[color]);
  if (esTextura4) sidePlants(true);
  if (!designScene())
    if (GameObject* o = objeto.get()) {
      o->setTag("Map");
      o->setLayer(layers::kSuelo1);
    }
}

}  // namespace fontanal
