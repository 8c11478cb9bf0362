/*
 * Wires a piece's inlets once, at start. Variants first prepare their values in beforeWiring; then
 * absent inlets are destroyed, kept ones get their outlet flags and extras, and the body learns
 * which inlets exist. The inlets are wired last, because water arriving earlier would meet
 * half-filled flags.
 */
#include "water/agua_control.h"

#include "water/aguas_control.h"
#include "water/inlet_base.h"

namespace fontanal {

using namespace engine;

void AguaControl::destroyObject(Ref<GameObject>& o) {
  if (GameObject* g = o.get()) engine().destroy(g);
}

void AguaControl::start() {
  beforeWiring();
  auto inletAt = [&](int k) -> InletBase* {
    GameObject* g = origen[k].get();
    return g ? g->getComponent<InletBase>() : nullptr;
  };
  for (int k = 1; k <= 4; ++k) {
    if (!ori[k]) {
      destroyObject(origen[k]);
      destroyObject(cascadas[k]);
      continue;
    }
    if (InletBase* in = inletAt(k)) {
      // With ori true at 1, 3 and 5, inlet 1 first copies sides 1 and 3, then loses side 1, so
      // among the sides only 3 stays open.
      for (int j = 1; j <= 4; ++j) in->esf[j] = ori[j];
      in->esf[k] = false;  // water never leaves through the side it came in
      in->esf[6] = inlets() >= 6 && ori[6];
      in->activarFuente = activarFuente;
      // A code of 0 means none was given and leaves the inlet's own value in place.
      if (dirCentro[k] != 0) in->dirPlanoCentro = dirCentro[k];
      handExtra(*in, k);
    }
  }
  if (ori[5]) {
    // The centre inlet is on no side, so it keeps every side outlet open.
    if (InletBase* in = inletAt(5)) {
      for (int j = 1; j <= 4; ++j) in->esf[j] = ori[j];
      in->esf[6] = inlets() >= 6 && ori[6];
      handExtra(*in, 5);
    }
  } else {
    destroyObject(origen[5]);
    if (retagsCentre() && !excepcionMap1)
      if (GameObject* c = esferaCentro.get()) c->setTag("Map1");
  }
  if (inlets() >= 6) {
    if (ori[6]) {
      if (InletBase* in = inletAt(6)) {
        for (int j = 1; j <= 4; ++j) in->esf[j] = ori[j];
        in->esf[6] = true;
      }
    } else {
      destroyObject(origen[6]);
    }
  }
  // A five-inlet control reports inlet 6 as absent even if ori[6] is set.
  if (GameObject* a = aguas.get())
    if (auto* body = a->getComponent<AguasControl>())
      for (int k = 1; k <= 6; ++k) body->origen[k] = k <= inlets() && ori[k];
  // Only now may water reach the inlets.
  for (int k = 1; k <= inlets(); ++k)
    if (ori[k])
      if (InletBase* in = inletAt(k)) in->wire();
}

}  // namespace fontanal
