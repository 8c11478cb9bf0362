/*
 * Fills a coloured piece in timed stages once its colour rule lets the water in. doProcessEnter
 * takes the source, picks the templates for the colour and makes the first clones; named delayed
 * calls then add the full water, remove the inflow and open the outlets in two steps. `creaAgua`
 * tells the delayed doInstanciarAgua1 that a fill still waits for its full water. doExit undoes
 * all of this, including the fountain count, before it lets the body look for another source.
 */
#include "water/fuente_test3.h"

#include "engine/collider.h"
#include "water/aguas_control.h"

namespace fontanal {

using namespace engine;

FONTANAL_OPERATIONS(FuenteTest3, FONTANAL_OP(FuenteTest3, doActivarEsfera), FONTANAL_OP(FuenteTest3, doActivarEsfera0),
                    FONTANAL_OP(FuenteTest3, doInstanciarAgua1), FONTANAL_OP(FuenteTest3, doDestroyAgua),
                    FONTANAL_OP(FuenteTest3, doProcessUnionAguas), FONTANAL_OP(FuenteTest3, doProcessUnionAguas5))

void FuenteTest3::start() {
  creaAgua = false;
  numOrigen5 = 0;
  contador = 0;
}

bool FuenteTest3::colourTest(const std::string& tag) {
  dejarpasar = false;
  // Types below 2 take any tag; the colour comparison is only for the rest.
  if (tipoPieza < 2) return dejarpasar = true;
  if (int c = colourNumber(tag)) colorCubeta1 = c;
  // A colorCubeta of 0 admits any colour, while 3 admits color3 and refuses color2.
  dejarpasar = colorCubeta == 0 || colorCubeta1 == colorCubeta;
  return dejarpasar;
}

void FuenteTest3::onTriggerEnter(Collider& other) {
  if (deaf()) return;
  GameObject* w = other.gameObject();
  // Only water counts: a neighbour's body passing through while a piece glides
  // in must not take away the falls of water that is already here.
  if (w->layer() == layers::kObjeto) activar = true;
  if (tipoPieza >= 2) tagcolor = w->tag();
  if (!colourTest(w->tag())) return;
  if (w->layer() != layers::kObjeto) return;
  takeWater(w, true);
}

void FuenteTest3::onTriggerExit(Collider& other) {
  if (deaf()) return;
  GameObject* w = other.gameObject();
  if (w->layer() == layers::kObjeto) activar = false;
  if (!dejarpasar) return;
  if (w->layer() != layers::kObjeto) return;
  loseWater(w);
}

void FuenteTest3::update() {
  if (!triggered || deaf()) return;
  if (watchedWaterGone()) {
    leave();
    return;
  }
  if (centreRecheck()) dropCentreJunction();
}

void FuenteTest3::doReceivefromAguas() {
  // Refused water stops here, before the body has been given a source.
  if (!acceptHandedWater()) return;
  if (origen == 5) checkCentreJunction();
  doProcessEnter();
}

void FuenteTest3::doProcessEnter() {
  if (!becomeSource()) return;
  // Withdraws full water still due from an earlier fill; doInstanciarAgua asks for it again only
  // for inlets 1 to 5.
  creaAgua = false;
  if (origen != 5) destroySlot(Agua2);
  ontrigger = true;
  if (int c = colourNumber(tagcolor)) color = c;
  if (activarFuente) {
    if (color >= 1 && color <= 4) {
      plantillaAgua = plantillaAguaK[color];
      plantillaAguaB = plantillaAguaBK[color];
      plantillaAguaC = plantillaAguaCK[color];
      plantillaAguaD = plantillaAguaDK[color];
      if (tipoPieza > 2) plantillaFuente = plantillaChorroK[color];
      plantillaFuenteBig = plantillaBigK[color];
    }
    doInstanciarAgua();
    // The count goes up inside doInstanciarFuente, so this limit has to match the `tipoPieza >= 2`
    // around countDown in doExit.
    if (tipoPieza > 1) doInstanciarFuente();
  }
  openOutletsLater();
}

void FuenteTest3::doInstanciarAgua() {
  destroySlot(Agua1);
  destroySlot(Agua5);
  destroySlot(Agua6);
  if (origen >= 1 && origen <= 4) {
    static constexpr float kTurn[5] = {0, 0, 90, 180, -90};
    const Vec3 pos(0, 1.22f, 0), rot(0, kTurn[origen], 0);
    Agua1 = cloneChild(plantillaAgua, pos, rot);
    // Side water C goes with the next side, D with the one before.
    const int next = origen % 4 + 1, before = (origen + 2) % 4 + 1;
    if (dirPlano[next] == 0) Agua5 = cloneChild(plantillaAguaC, pos, rot);
    if (dirPlano[before] == 0) Agua6 = cloneChild(plantillaAguaD, pos, rot);
    creaAgua = true;
    invoke("doInstanciarAgua1", espera1);
  } else {
    Agua1 = cloneChild(plantillaAgua, Vec3(8.64f, -1.35f, 0), Vec3(0, -90, 0), Vec3(2.31f, 2.1f, 1.5f));
    if (origen == 5) {
      creaAgua = true;
      invoke("doInstanciarAgua1", espera2);
    }
  }
}

void FuenteTest3::doInstanciarAgua1() {
  if (!triggered) return;
  if (creaAgua) {
    struct Row {
      Vec3 pos, rot;
    };
    // Row 0 is padding, and row 5 repeats row 1, so the centre inlet's full water lies as it does
    // for side 1.
    static const Row kRows[6] = {{},
                                 {{-14.8f, -3.28f, 0}, {2, -90, 0}},
                                 {{0, -3.28f, 14.8f}, {2, 0, 0}},
                                 {{14.8f, -3.28f, 0}, {2, 90, 0}},
                                 {{0, -3.28f, -14.8f}, {2, 180, 0}},
                                 {{-14.8f, -3.28f, 0}, {2, -90, 0}}};
    if (origen >= 1 && origen <= 5) {
      destroySlot(Agua4);
      Agua4 = cloneChild(plantillaAguaB, kRows[origen].pos, kRows[origen].rot, Vec3(3.09f, 3, 2.8f));
    }
    creaAgua = false;
  }
  // By then the full water is in place and the side inflow can go. Inlet 5 keeps its Agua1 until
  // the next fill or doExit.
  if (origen != 5) invoke("doDestroyAgua", 2.0f);
}

void FuenteTest3::doDestroyAgua() {
  destroySlot(Agua1);
  destroySlot(Agua5);
  destroySlot(Agua6);
}

void FuenteTest3::doInstanciarFuente() {
  if (tipoPieza == 3 || tipoPieza == 4 || tipoPieza == 5) {
    // The jet's corner follows the first two sides: with both codes at 1 it stands at (-4, 4)
    // turned by 111, with neither at (4, -4) turned by -68.
    const bool d1 = dirPlano[1] == 1, d2 = dirPlano[2] == 1;
    const float x = d1 ? -4.0f : 4.0f, z = d2 ? 4.0f : -4.0f;
    const float r = d1 && d2 ? 111.0f : d1 ? 15.0f : d2 ? -160.0f : -68.0f;
    destroySlot(Agua7);
    Agua7 = cloneChild(plantillaFuente, Vec3(x, 1.06f, z), Vec3(0, r, 0));
  }
  // Type 4 gets this as well as the jet, type 6 gets only a big fountain, and type 2 is merely
  // counted.
  if (tipoPieza == 4) {
    destroySlot(Agua8);
    Agua8 = cloneChild(plantillaFuenteBig, Vec3(10, -2, -10), Vec3(0));
  }
  if (tipoPieza == 6) {
    destroySlot(Agua8);
    Agua8 = cloneChild(plantillaFuenteBig, Vec3(0, -2, 0), Vec3(0));
  }
  countUp();
}

void FuenteTest3::doActivarEsfera() {
  // Only while still the source (see FuenteTest1::doActivarEsfera).
  if (!triggered || !isSource()) return;
  body()->llenadoTerminado = true;
  // The pair in line with the water opens first. Inlet 6 matches neither pair, so only outlet 6
  // can open for it.
  if (origen == 1 || origen == 3 || origen == 5) {
    if (esf[1]) openOutlet(1);
    if (esf[3]) openOutlet(3);
  } else if (origen == 2 || origen == 4) {
    if (esf[2]) openOutlet(2);
    if (esf[4]) openOutlet(4);
  }
  if (esf[6]) openOutlet(6);
  invoke("doActivarEsfera0", 0.1f);
  if (activar) doActivarCascada();
}

void FuenteTest3::doActivarEsfera0() {
  // Tested again because the water may have left, or the source changed, in the 0.1 s since
  // doActivarEsfera.
  if (!triggered || !isSource()) return;
  const bool inLine13 = origen == 1 || origen == 3 || origen == 5;
  // The pair left over from the first step: 2 and 4 for inlets 1, 3 and 5, otherwise 1 and 3.
  const int a = inLine13 ? 2 : 1, c = inLine13 ? 4 : 3;
  if (origen > 5) return;
  if (esf[a]) {
    openOutlet(a);
    ++contador;
  }
  if (esf[c]) {
    openOutlet(c);
    ++contador;
  }
}

// The outlets across the water's line open later (doActivarEsfera0).
void FuenteTest3::doActivarCascada() { startCascades(false); }

void FuenteTest3::doProcessUnionAguas() {
  triggered = true;
  placeJunction();
}

void FuenteTest3::doExit() {
  AguasControl* b = body();
  if (!b) return;
  creaAgua = false;
  b->llenadoTerminado = false;
  if (b->hayOrigen == origen) {
    if (activarFuente) {
      for (auto* slot : {&Agua1, &Agua2, &Agua4, &Agua5, &Agua6, &Agua7, &Agua8}) destroySlot(*slot);
      unionAguas5 = false;
      for (int k = 1; k <= 4; ++k) setActive(plano[k], false);
      setActive(planoCentro, false);
      setActive(planoCentro1, false);
      // The count must come off before handBackSource, since a search that refills this inlet
      // counts it up again.
      if (tipoPieza >= 2) countDown();
    }
    handBackSource();
  } else if (activarFuente) {
    for (auto* slot : {&Agua2, &Agua4, &Agua5, &Agua6, &Agua7, &Agua8}) destroySlot(*slot);
    unionAguas5 = false;
  }
}

}  // namespace fontanal
