/*
 * Keeps the state that the inlets of one water body share: which water is present, which inlet is
 * the source, and which clones and outlets belong to it. takeWater notes an arrival and starts
 * doProcessEnter if the body has no source; otherwise it may show a junction of two colours.
 * Losing the water goes through leave to the derived doExit, where handBackSource closes the
 * outlets and sends the body searching. That search can come straight back to the same inlet, so
 * state is cleared before it starts.
 */
#include "water/inlet_base.h"

#include "core/shared/controlador_juego.h"
#include "engine/collider.h"
#include "water/aguas_control.h"
#include "water/cascade_base.h"

namespace fontanal {

using namespace engine;

void InletBase::awake() {
  if (GameObject* a = Aguas.get()) agscr = a->getComponent<AguasControl>();
}

void InletBase::onDisable() {
  // A carried piece's detection group is switched off without any trigger
  // exit: run the leaving steps now, so its outlets do not come back on at
  // the new place carrying water it no longer receives. A piece going away
  // with its board (restart, solution swap) leaves the counts alone.
  if (!triggered || deaf()) return;
  leave();
}

void InletBase::wire() {
  // Set before the colliders come on, so that an entry reported while they are being enabled is
  // not dropped by deaf().
  wired_ = true;
  for (Collider* c : gameObject()->getComponents<Collider>()) c->setEnabled(true);
}

void InletBase::noteArrival(GameObject* w) {
  triggered = true;
  if (origen != 5) {
    watch(w);
    nombreObjeto = w->name();
  } else if (!otherObject) {
    watch(w);
    nombreObjeto = w->name();
    numOrigen5 = 1;
  } else {
    // The centre inlet goes on watching its first water; a later arrival only marks that there is
    // more than one.
    numOrigen5 = 2;
  }
  tagcolor = w->tag();
}

void InletBase::takeWater(GameObject* w, bool answerOtherColour) {
  noteArrival(w);
  AguasControl* b = body();
  if (!b) return;
  if (b->hayOrigen == 0) {
    // Outlets are not open yet; doActivarEsfera sets this back to true when it opens them.
    b->llenadoTerminado = false;
    doProcessEnter();
  } else if (answerOtherColour) {
    reactToOtherColour(*b);
  }
}

void InletBase::loseWater(GameObject* w) {
  nombreObjeto = w->name();
  // At the centre only the watched water empties the piece. If another one leaves, centreRecheck
  // finds out later and the junction is dropped.
  if (origen == 5 && otherObject.get() != w) return;
  leave();
}

void InletBase::leave() {
  // Cleared first: the body's search may hand this same inlet new water, and
  // later water at this inlet is watched again.
  triggered = false;
  unwatch();
  doExit();
}

void InletBase::reactToOtherColour(const AguasControl& b) {
  if (b.hayColor == tagcolor) return;
  const char* op = origen == 5 ? "doProcessUnionAguas5" : "doProcessUnionAguas";
  // While the body is still filling, the junction waits 1.5 s; in a filled body it appears at
  // once.
  if (!b.llenadoTerminado)
    invoke(op, 1.5f);
  else
    callOperation(op);
}

void InletBase::watch(GameObject* w) {
  otherObject = w;
  // Kept apart from the reference, so that watchedWaterGone can tell water that vanished from no
  // water being watched.
  watching_ = w != nullptr;
}

void InletBase::unwatch() {
  otherObject.reset();
  watching_ = false;
}

bool InletBase::watchedWaterGone() const {
  if (!watching_) return false;
  GameObject* w = otherObject.get();
  return !w || w->destroyRequested() || !w->activeInHierarchy();
}

int InletBase::colourNumber(const std::string& tag) {
  // "color3" gives 3, while "color5" and "color12" give 0, which callers read as no colour.
  if (tag.size() == 6 && tag.compare(0, 5, "color") == 0 && tag[5] >= '1' && tag[5] <= '4') return tag[5] - '0';
  return 0;
}

bool InletBase::isSource() const { return body() && body()->hayOrigen == origen; }

GameObject* InletBase::cloneChild(const Template& t, const Vec3& localPos, const Vec3& euler,
                                  std::optional<Vec3> localScale) {
  // A missing template gives null, so the slot stays empty.
  if (!t) return nullptr;
  GameObject* g = engine().instantiate(t, transform()->position(), euler, transform());
  if (!g) return nullptr;
  g->transform()->setLocalPosition(localPos);
  if (localScale) g->transform()->setLocalScale(*localScale);
  return g;
}

void InletBase::openOutlet(int k) {
  if (GameObject* s = esfera[k].get()) {
    // The tag goes on first, so the outlet already carries its colour when it becomes active.
    s->setTag(tagName);
    s->setActive(true);
  }
  esfActivada[k] = true;
}

void InletBase::doCheckCollision5() {
  vector2 = transform()->position();
  // One hit is not enough: a junction needs at least two within the radius.
  checkCollision5 = engine().overlapSphere(vector2, sphereRadius, mascaraObjeto).size() > 1;
}

AguasControl* InletBase::becomeSource() {
  AguasControl* b = body();
  if (!b) return nullptr;
  b->hayOrigen = origen;
  b->hayColor = tagcolor;
  triggered = true;
  return b;
}

void InletBase::openOutletsLater() {
  // Copied now, because another arrival during the wait may overwrite tagcolor.
  tagName = tagcolor;
  invoke("doActivarEsfera", espera);
}

bool InletBase::acceptHandedWater() {
  tagcolor = tagReceived;
  proceso = "Enter Aguas";
  if (colourTest(tagcolor)) return true;
  // Otherwise the loss of water that never got in could later count as this inlet's own.
  unwatch();
  return false;
}

void InletBase::placeJunction() {
  AguasControl* b = body();
  // Without a recognised colour in the body, the previous junction template stays.
  if (int c = b ? colourNumber(b->hayColor) : 0) plantillaUnion = plantillaUnionK[c];
  if (origen < 1 || origen > 4) return;
  struct Row {
    Vec3 pos;
    float turn;
  };
  static const Row kRows[5] = {
      {}, {{-12.07f, -1.4f, 0}, 90}, {{0, -1.4f, 12.07f}, 180}, {{12.07f, -1.4f, 0}, -90}, {{0, -1.4f, -12.07f}, 0}};
  destroySlot(Agua2);
  Agua2 = cloneChild(plantillaUnion, kRows[origen].pos, Vec3(0, kRows[origen].turn, 0));
}

void InletBase::doProcessUnionAguas5() {
  // A second clone would replace the reference in Agua2 and leave the first one with no owner to
  // destroy it.
  if (unionAguas5) return;
  Agua2 = cloneChild(plantillaUnionEsfera, Vec3(0, -2.4f, 0), Vec3(0));
  unionAguas5 = true;
}

void InletBase::checkCentreJunction() {
  doCheckCollision5();
  if (checkCollision5) {
    doProcessUnionAguas5();
    numOrigen5 = 2;
  } else {
    dropCentreJunction();
  }
}

void InletBase::dropCentreJunction() {
  destroySlot(Agua2);
  unionAguas5 = false;
  numOrigen5 = 1;
}

void InletBase::startCascades(bool withOutlets) {
  for (int k = 1; k <= 4; ++k) {
    if (!esf[k]) continue;
    if (withOutlets) setActive(esfera[k], true);
    if (GameObject* c = Cascada[k].get()) {
      c->setActive(true);
      if (GameObject* s = esferaCascada[k].get()) s->setTag(tagName);
      if (auto* cb = c->getComponent<CascadeBase>()) cb->color = color;
    }
  }
}

void InletBase::closeSides() {
  for (int k = 1; k <= 4; ++k) {
    if (!esf[k]) continue;
    setActive(esfera[k], false);
    setActive(esferaCascada[k], false);
    setActive(Cascada[k], false);
    setActive(planoCas[k], false);
  }
}

void InletBase::handBackSource() {
  ontrigger = false;
  closeSides();
  if (esf[6]) setActive(esfera[6], false);
  if (AguasControl* b = body()) {
    // With the source moved off this inlet, an outlet call still pending from the old fill fails
    // its isSource test.
    b->hayOrigen = 9;
    b->doBuscarOrigen();
  }
}

bool InletBase::centreRecheck() {
  const AguasControl* b = body();
  if (!b || b->hayOrigen != 5 || origen != 5 || numOrigen5 != 2) return false;
  // Spaces out the overlap test: starting from 0, 101 calls only count and the 102nd looks. True
  // then means the second water is gone.
  if (contador <= 100) {
    ++contador;
    return false;
  }
  contador = 0;
  doCheckCollision5();
  return !checkCollision5;
}

void InletBase::countUp() {
  // A delayed fill of a piece cleared away this frame must not count: it
  // would never be counted down.
  if (!shared::ControladorJuego::chequearFuentes || deaf()) return;
  ++shared::ControladorJuego::numFuentes;
  contado_ = true;
}

void InletBase::countDown() {
  // Only a fill that was counted comes off again: the count may have been
  // reset (restart, solution shown) since this piece filled.
  if (!contado_) return;
  // Cleared even when counting is switched off, so a second exit cannot subtract again.
  contado_ = false;
  if (shared::ControladorJuego::chequearFuentes) --shared::ControladorJuego::numFuentes;
}

bool InletBase::deaf() const { return !wired_ || gameObject()->destroyRequested(); }

}  // namespace fontanal
