/*
 * Copies the sphere's tag into `tag1` every frame, while `tagold` keeps the starting one.
 */
#include "water/test_esferafuente.h"

namespace fontanal {

void testEsferafuente::start() {
  if (engine::GameObject* s = esfera.get()) tagold = tag1 = s->tag();
}

void testEsferafuente::update() {
  if (engine::GameObject* s = esfera.get()) tag1 = s->tag();
}

}  // namespace fontanal
