#include "water/older_inlet_base.h"

#include "engine/collider.h"
#include "engine/render/mesh_renderer.h"
#include "water/aguas_control.h"
#include "water/cascade_base.h"

namespace fontanal {

using namespace engine;

FONTANAL_OPERATIONS(OlderInletBase, FONTANAL_OP(OlderInletBase, doActivarEsfera),
                    FONTANAL_OP(OlderInletBase, doDesactivarEsfera))

Vec3 OlderInletBase::onPosition(int k) {
  static const Vec3 kOn[5] = {{}, {-12, 0, 0}, {0, 0, 12}, {12, 0, 0}, {0, 0, -12}};
  return k >= 1 && k <= 4 ? kOn[k] : Vec3(0);
}

Vec3 OlderInletBase::asidePosition(int k) {
  static const Vec3 kAside[5] = {{}, {-12, 0, 3}, {3, 0, 12}, {12, 0, -3}, {-3, 0, -12}};
  return k >= 1 && k <= 4 ? kAside[k] : Vec3(0);
}

void OlderInletBase::awake() {
  InletBase::awake();
  // No water control wires these inlets: their template sets every field.
  wire();
}

int OlderInletBase::colourOf(const std::string& tag) const {
  if (rules().colours == 2) return tag == "color1" ? 1 : 2;
  const int c = colourNumber(tag);
  return c >= 1 && c <= 3 ? c : 0;
}

std::shared_ptr<Material> OlderInletBase::sphereMaterial(int c) const {
  return c == 1 ? materialAmarillo : c == 2 ? materialRojo : c == 3 ? materialAzul : nullptr;
}

void OlderInletBase::onTriggerEnter(Collider& other) {
  if (deaf() || !admits(*other.gameObject())) return;
  arrive(*other.gameObject());
}

void OlderInletBase::arrive(GameObject& w) {
  activar = true;
  ontrigger0 = true;
  if (w.layer() != layers::kObjeto) return;
  triggered = true;
  if (rules().leaveTest) watch(&w);
  ontrigger = true;
  if (int c = colourOf(w.tag()); c != 0) color = c;
  if (activarFuente) {
    if (color >= 1 && color <= 3) {
      plantillaAgua = plantillaAguaK[color];
      plantillaFuente = plantillaFuenteK[color];
    }
    AguasControl* b = body();
    // An inlet that already feeds the piece does not wait on itself: it
    // would never fill again, and its leaving would not free the piece.
    if (b && b->hayOrigen != 0 && b->hayOrigen != origen) {
      activarDiferido = true;
    } else {
      doInstanciarAgua();
      activarDiferido = false;
    }
  }
  tagName = w.tag();
  if (!activarDiferido) invoke("doActivarEsfera", espera);
}

void OlderInletBase::onTriggerExit(Collider& other) {
  GameObject* w = other.gameObject();
  if (deaf() || !admits(*w)) return;
  activar = false;
  ontrigger0 = false;
  if (w->layer() != layers::kObjeto) return;
  // Already left (its watched water went first): leaving twice would free
  // a piece another inlet has taken since.
  if (!triggered) return;
  triggered = false;
  unwatch();
  doExit();
}

void OlderInletBase::update() {
  if (deaf()) return;
  if (rules().leaveTest && triggered && watchedWaterGone()) {
    triggered = false;
    unwatch();
    doExit();
  }
  takeWhenFree();
}

void OlderInletBase::takeWhenFree() {
  AguasControl* b = body();
  if (!activarDiferido || !b || b->hayOrigen != 0) return;
  doInstanciarAgua();
  invoke("doActivarEsfera", espera);
  activarDiferido = false;
}

void OlderInletBase::doInstanciarAgua() {
  struct Row {
    Vec3 pos;
    float turn;
  };
  static const Row kRows[6] = {{},
                               {{-13.1f, -3.7f, 0}, -90},
                               {{-0.2f, -3.7f, 11.9f}, 0},
                               {{12.4f, -3.7f, 0.8f}, 90},
                               {{0, -3.7f, -12.5f}, 180},
                               {{0, -3.7f, -12.5f}, 180}};
  const Rules r = rules();
  if ((origen >= 1 && origen <= 4) || (origen == 5 && r.inlet5)) {
    destroySlot(Agua1);
    Agua1 = cloneChild(plantillaAgua, kRows[origen].pos, Vec3(0, kRows[origen].turn, 0));
  }
  if (r.fountain) {
    destroySlot(Agua2);
    Agua2 = cloneChild(plantillaFuente, Vec3(0.11f, 23.12f, -0.16f), Vec3(0));
  }
  if (AguasControl* b = body()) b->hayOrigen = origen;
}

void OlderInletBase::placeOutlet(int k, const Vec3& inletLocal) {
  if (GameObject* s = esfera[k].get()) s->transform()->setPosition(transform()->transformPoint(inletLocal));
}

void OlderInletBase::setSphereMaterial(int k) {
  GameObject* s = esfera[k].get();
  if (!s) return;
  if (auto m = sphereMaterial(colourOf(tagName)))
    if (auto* rend = s->getComponent<MeshRenderer>()) rend->setMaterial(m);
}

void OlderInletBase::doActivarEsfera() {
  const Rules r = rules();
  if (!r.oldest && !triggered) return;
  for (int k = 1; k <= 4; ++k) {
    if (!esf[k]) continue;
    if (r.oldest) placeOutlet(k, onPosition(k));
    if (GameObject* s = esfera[k].get()) {
      s->setTag(tagName);
      if (!r.oldest) s->setActive(true);
    }
    setSphereMaterial(k);
    esfActivada[k] = true;
  }
  if (activar) doActivarCascada();
}

void OlderInletBase::doActivarCascada() {
  const Rules r = rules();
  for (int k = 1; k <= 4; ++k) {
    if (!esf[k]) continue;
    setActive(esfera[k], true);
    GameObject* c = Cascada[k].get();
    if (!c) continue;
    c->setActive(true);
    if (GameObject* s = esferaCascada[k].get()) {
      if (r.tagsCascadeSpheres) s->setTag(tagName);
      if (r.switchesCascadeSpheres) s->setActive(true);
    }
    // The fall carries the water's own colour: the member's colour rule
    // (two or three colours) only picks its visuals.
    if (auto* cb = c->getComponent<CascadeBase>()) {
      const int own = colourNumber(tagName);
      cb->color = own ? own : color;
    }
  }
}

void OlderInletBase::doExit() {
  // A waiting inlet that loses its water only stops waiting: the outlets
  // and the source belong to the inlet that feeds the piece.
  if (activarDiferido) {
    activarDiferido = false;
    ontrigger = false;
    return;
  }
  const Rules r = rules();
  if (activarFuente) {
    destroySlot(Agua1);
    if (r.fountain) destroySlot(Agua2);
  }
  ontrigger = false;
  for (int k = 1; k <= 4; ++k) {
    if (!esf[k]) continue;
    if (r.oldest) {
      // Out of the neighbour's volume now, so it gets its trigger exit;
      // switched off a second later.
      placeOutlet(k, asidePosition(k));
    } else {
      setActive(esfera[k], false);
      setActive(esferaCascada[k], false);
    }
    setActive(Cascada[k], false);
  }
  if (r.movesCascadeSphere1)
    if (GameObject* s = esferaCascada[1].get())
      s->transform()->setPosition(transform()->transformPoint(Vec3(-12, 0, 3)));
  if (AguasControl* b = body()) b->hayOrigen = 0;
  invoke("doDesactivarEsfera", 1.0f);
}

void OlderInletBase::doDesactivarEsfera() {
  // The piece filled again meanwhile (this inlet or a waiting one): the
  // outlets now belong to that fill.
  if (ontrigger) return;
  if (AguasControl* b = body(); b && b->hayOrigen != 0) return;
  for (int k = 1; k <= 4; ++k) {
    if (!esf[k]) continue;
    setActive(esfera[k], false);
    esfActivada[k] = false;
  }
}

}  // namespace fontanal
