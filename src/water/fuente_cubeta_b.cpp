/*
 * Fills a pool with water of its own colour and shows a rejection plane for other water that meets
 * it at a side. doProcessEnter() claims the source, clones the water and fountain if activarFuente
 * is set, and schedules the outlets, which doActivarEsfera() opens if this inlet is still the
 * source. update() handles water that disappears, and doExit() takes the clones down and closes
 * the sides.
 */
#include "water/fuente_cubeta_b.h"

#include "audio/new_audio_manager.h"
#include "core/shared/ui_manager_script.h"
#include "engine/collider.h"
#include "engine/render/mesh_renderer.h"
#include "water/aguas_control_b.h"

namespace fontanal {

using namespace engine;

FONTANAL_OPERATIONS(FuenteCubetaB, FONTANAL_OP(FuenteCubetaB, doActivarEsfera))

void FuenteCubetaB::start() {
  numOrigen5 = 0;
  contador = 0;
}

bool FuenteCubetaB::colourTest(const std::string& tag) {
  const int c = colourNumber(tag);
  // A tag without a valid colour leaves colorCubeta1 alone, so the comparison then uses the last
  // colour seen.
  if (c >= 1 && c <= rules().colours) colorCubeta1 = c;
  return colorCubeta1 == colorCubeta;
}

void FuenteCubetaB::onTriggerEnter(Collider& other) {
  if (deaf()) return;
  GameObject* w = other.gameObject();
  tagcolor = w->tag();
  if (colourTest(tagcolor)) {
    // Set before the layer test, so a matching tag on another layer counts too. doActivarEsfera()
    // starts the cascades only while this is set.
    activar = true;
    if (w->layer() != layers::kObjeto) return;
    takeWater(w, false);  // a fed pool ignores further water
  } else if (w->layer() == layers::kObjeto && origen >= 1 && origen <= 4) {
    if (GameObject* p = planoNoEntra.get()) {
      if (colorCubeta1 >= 1 && colorCubeta1 <= 4 && materialColorK[colorCubeta1])
        if (auto* r = p->getComponent<MeshRenderer>()) r->setMaterial(materialColorK[colorCubeta1]);
      p->setActive(true);
      aguaRechazada = w;
    }
  }
}

void FuenteCubetaB::onTriggerExit(Collider& other) {
  if (deaf()) return;
  GameObject* w = other.gameObject();
  tagcolor = w->tag();
  if (colourTest(tagcolor)) {
    activar = false;
    if (w->layer() != layers::kObjeto) return;
    loseWater(w);
  } else if (origen >= 1 && origen <= 4) {
    setActive(planoNoEntra, false);
    aguaRechazada.reset();
  }
}

void FuenteCubetaB::update() {
  if (deaf()) return;
  if (GameObject* p = planoNoEntra.get(); p && p->activeSelf()) {
    GameObject* w = aguaRechazada.get();
    // Rejected water that is destroyed or switched off inside the trigger may bring no exit event,
    // so the plane is also hidden from here.
    if (!w || w->destroyRequested() || !w->activeInHierarchy()) {
      p->setActive(false);
      aguaRechazada.reset();
    }
  }
  if (!triggered) return;
  if (watchedWaterGone()) {
    leave();
    return;
  }
  if (centreRecheck()) numOrigen5 = 1;
}

void FuenteCubetaB::doReceivefromAguas() {
  if (!acceptHandedWater()) return;
  if (origen == 5) {
    doCheckCollision5();
    numOrigen5 = checkCollision5 ? 2 : 1;
  }
  doProcessEnter();
}

void FuenteCubetaB::doProcessEnter() {
  if (!becomeSource()) return;
  ontrigger = true;
  if (int c = colourNumber(tagcolor); c >= 1 && c <= rules().colours) color = c;
  if (activarFuente) {
    if (colorCubeta1 >= 1 && colorCubeta1 <= 4) {
      // doInstanciarAgua() clones whatever these two fields hold, so they are chosen before it is
      // called.
      plantillaAgua = plantillaAguaK[colorCubeta1];
      plantillaFuente = plantillaFuenteK[colorCubeta1];
    }
    color = colorCubeta1;
    doInstanciarAgua();
  }
  openOutletsLater();
}

void FuenteCubetaB::doInstanciarAgua() {
  struct Row {
    Vec3 pos;
    float turn;
    Vec3 scale;
  };
  // Rows 1 to 4 lie 14.32 units out along -x, +z, +x and -z. Row 5 sits higher, at y -1.5, with
  // half their y scale.
  static const Row kRows[6] = {{},
                               {{-14.32f, -3.9f, 0}, -90, {2.9f, 4, 2.7f}},
                               {{0, -3.9f, 14.32f}, 0, {2.9f, 4, 2.7f}},
                               {{14.32f, -3.9f, 0}, 90, {2.9f, 4, 2.7f}},
                               {{0, -3.9f, -14.32f}, 180, {2.9f, 4, 2.7f}},
                               {{0, -1.5f, 11.6f}, 180, {2.9f, 2, 2}}};
  if (origen >= 1 && origen <= 5) {
    // The previous clone goes first, so filling again does not stack a second one in the slot.
    destroySlot(Agua1);
    Agua1 = cloneChild(plantillaAgua, kRows[origen].pos, Vec3(0, kRows[origen].turn, 0), kRows[origen].scale);
  }
  if (hasFountain()) {
    destroySlot(Agua2);
    Agua2 = cloneChild(plantillaFuente, Vec3(0.11f, tipoFuente == 2 ? 15.5f : 23.12f, -0.16f), Vec3(0));
    if (shared::UIManagerScript::sonidoFuen == 1)
      if (NewAudioManager* nam = NewAudioManager::nam()) nam->PlaySound();
    // doExit() calls countDown() under the same hasFountain() test, so a change to one condition
    // needs the same change in the other.
    countUp();
  }
  // doExit() compares this value with origen to tell whether this inlet still feeds the pool.
  if (AguasControl* b = body()) b->hayOrigen = origen;
}

void FuenteCubetaB::doActivarEsfera() {
  // Only while still the source (see FuenteTest1::doActivarEsfera).
  if (!triggered || !isSource()) return;
  body()->llenadoTerminado = true;
  for (int k = 1; k <= 4; ++k)
    if (esf[k]) openOutlet(k);
  if (activar) doActivarCascada();
}

void FuenteCubetaB::doActivarCascada() { startCascades(true); }

void FuenteCubetaB::doExit() {
  AguasControl* b = body();
  if (!b) return;
  b->llenadoTerminado = false;
  // If another origin has taken over the pool, its water stays: the clones, the sides and
  // hayOrigen are left alone.
  if (b->hayOrigen != origen) return;
  if (activarFuente) {
    destroySlot(Agua1);
    destroySlot(Agua2);
    if (hasFountain()) countDown();
  }
  ontrigger = false;
  closeSides();
  // The cast gives null for a body that is not an AguasControlB, and the colour step is then
  // skipped. Otherwise the body's colour tag returns to the pool's own colour, whatever water was
  // seen last.
  if (auto* pool = dynamic_cast<AguasControlB*>(b))
    if (colorCubeta >= 1 && colorCubeta <= rules().colours) pool->colorCubeta = colourTag(colorCubeta);
  b->hayOrigen = 9;
}

}  // namespace fontanal
