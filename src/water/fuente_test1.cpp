/*
 * Runs one inlet of a channel piece from the arrival of water to its loss. A trigger entry goes
 * through takeWater to doProcessEnter when the body has no source yet; the body can also hand
 * water over through doReceivefromAguas. From there doInstanciarAgua shows the inflow and colours
 * the planes, and two delayed calls set the planes scrolling and open the outlets. Each delayed
 * step tests `triggered` again, because the water may have gone during the wait. update and the
 * trigger exit both end in doExit, which clears the piece and gives the source back.
 */
#include "water/fuente_test1.h"

#include <cmath>

#include "engine/collider.h"
#include "engine/render/mesh_renderer.h"
#include "water/aguas_control.h"
#include "water/scroll_test1.h"

namespace fontanal {

using namespace engine;

// These are the steps reached by name, through invoke or callOperation, from here and from
// InletBase.
FONTANAL_OPERATIONS(FuenteTest1, FONTANAL_OP(FuenteTest1, doActivarEsfera),
                    FONTANAL_OP(FuenteTest1, doProcessUnionAguas), FONTANAL_OP(FuenteTest1, doProcessUnionAguas5),
                    FONTANAL_OP(FuenteTest1, doTratarDirecciones))

namespace {

void giveMaterial(const Ref<GameObject>& plane, const std::shared_ptr<Material>& m) {
  GameObject* p = plane.get();
  if (!p || !m) return;
  // Each plane scrolls and flips its own copy.
  if (auto* r = p->getComponent<MeshRenderer>()) r->setMaterial(m->clone());
}

scrollTest1* scrollerOf(const Ref<GameObject>& plane) {
  GameObject* p = plane.get();
  return p ? p->getComponent<scrollTest1>() : nullptr;
}

// Writes to the material the renderer holds now, so giveMaterial has to run first; a clone set
// afterwards would bring its own scale.
void setTextureScale(GameObject* plane, Vec2 s) {
  if (auto* r = plane->getComponent<MeshRenderer>())
    if (Material* m = r->material()) m->mainTextureScale = s;
}

}  // namespace

int FuenteTest1::wholeDegreeZ(const Transform& t) {
  // Whole degrees, halves to the even neighbour; 359.6 reads as 0, not 360.
  const int z = static_cast<int>(std::nearbyint(t.localEulerAngles().z));
  // In C++ the remainder keeps the sign of the dividend, so 360 is added before the second one:
  // -90 becomes 270, and 360 becomes 0.
  return ((z % 360) + 360) % 360;
}

void FuenteTest1::start() {
  numOrigen5 = 0;
  contador = 0;
  transformOld = transform()->position().y;
}

void FuenteTest1::onTriggerEnter(Collider& other) {
  if (deaf()) return;
  GameObject* w = other.gameObject();
  // Only water counts: a neighbour's body passing through while a piece glides
  // in must not take away the falls of water that is already here.
  if (w->layer() != layers::kObjeto) return;
  activar = true;
  takeWater(w, true);
}

void FuenteTest1::onTriggerExit(Collider& other) {
  if (deaf()) return;
  GameObject* w = other.gameObject();
  if (w->layer() != layers::kObjeto) return;
  activar = false;
  loseWater(w);
}

void FuenteTest1::update() {
  if (!triggered || deaf()) return;
  // The margin keeps small height changes from emptying the piece: with a base of 2.0, a height of
  // 2.005 stays and 2.02 leaves.
  const bool lifted = transform()->position().y > transformOld + 0.01f;
  if (lifted || watchedWaterGone()) {
    leave();
    return;
  }
  if (centreRecheck()) dropCentreJunction();
}

void FuenteTest1::doReceivefromAguas() {
  acceptHandedWater();  // any colour enters
  // The centre junction is settled before doProcessEnter, which keeps Agua2 only for inlet 5.
  if (origen == 5) checkCentreJunction();
  doProcessEnter();
}

void FuenteTest1::doProcessEnter() {
  if (!becomeSource()) return;
  transformOld = transform()->position().y;
  if (origen != 5) destroySlot(Agua2);
  ontrigger = true;
  // A tag that is not a colour gives 0 and leaves the earlier colour in force.
  if (int c = colourNumber(tagcolor)) color = c;
  if (activarFuente) {
    if (color >= 1 && color <= 4) plantillaAgua = plantillaAguaK[color];
    doInstanciarAgua();
  }
  openOutletsLater();
}

void FuenteTest1::doInstanciarAgua() {
  if (!triggered) return;
  destroySlot(Agua1);
  if (origen >= 1 && origen <= 4) {
    // Indexed by inlet number, so entry 0 is only padding; water at inlet 4 is turned by -90.
    static constexpr float kTurn[5] = {0, 0, 90, 180, -90};
    Agua1 = cloneChild(plantillaAgua, Vec3(0, 1.22f, 0), Vec3(0, kTurn[origen], 0));
  } else {
    Agua1 = cloneChild(plantillaAgua, Vec3(8.64f, -1.35f, 0), Vec3(0, -90, 0), Vec3(2.31f, 2.1f, 1.5f));
  }
  // Colours come before directions: the later step flips the texture scale on the clones made
  // here.
  doTratarColores();
  invoke("doTratarDirecciones", origen <= 4 ? espera1 : espera2);
}

void FuenteTest1::doTratarColores() {
  if (color < 1 || color > 4) return;
  for (int k = 1; k <= 4; ++k) giveMaterial(plano[k], materialColorK_1[color]);
  if (origen == 5 || origen == 6) return;
  // Codes 1, 3, 5 and 7 use the straight centre plane. Any other code, 0 included, colours
  // planoCentro1, but doTratarDirecciones shows that plane only for 2, 4, 6 and 8.
  if (dirPlanoCentro % 2 == 1 && dirPlanoCentro >= 1 && dirPlanoCentro <= 7)
    giveMaterial(planoCentro, materialColorK_C[color]);
  else
    giveMaterial(planoCentro1, materialColorK_C[color]);
}

void FuenteTest1::doTratarDirecciones() {
  if (!triggered) return;
  // Side planes: which code runs which way.
  struct SideRow {
    int side, code;
    float offsetX, turn;
  };
  static constexpr SideRow kSides[] = {
      {1, 1, 0, 0},    {1, 5, 0.5f, 180}, {2, 3, 0, 90},    {2, 7, 0.5f, -90},
      {3, 1, 0.5f, 0}, {3, 5, 0, 180},    {4, 3, 0.5f, 90}, {4, 7, 0, -90},
  };
  for (int k = 1; k <= 4; ++k) {
    // A side without an outlet is still drawn when the water enters there.
    if (!esf[k] && origen != k) continue;
    GameObject* p = plano[k].get();
    if (!p) continue;
    if (scrollTest1* s = p->getComponent<scrollTest1>()) {
      s->scrollSpeed_X = 0.8f;
      s->scrollSpeed_Y = 0;
      // Side 2 with code 7, for example, starts at offset 0.5 and turns by -90. A code with no row
      // for its side leaves offset and angle as they are.
      for (const SideRow& r : kSides)
        if (r.side == k && r.code == dirPlano[k]) {
          s->offsetInicialX = r.offsetX;
          p->transform()->setEulerAngles(Vec3(0, r.turn, 0));
        }
    }
    GameObject* cas = planoCas[k].get();
    // The side plane is not switched on while its cascade plane is showing.
    if (!(cas && cas->activeSelf())) p->setActive(true);
  }
  if (origen == 5 || origen == 6) return;

  const int code = dirPlanoCentro;
  if (code == 1 || code == 3 || code == 5 || code == 7) {
    if (GameObject* p = planoCentro.get()) {
      if (scrollTest1* s = p->getComponent<scrollTest1>()) {
        s->scrollSpeed_X = 0.8f;
        s->scrollSpeed_Y = 0;
      }
      p->transform()->setEulerAngles(Vec3(0,
                                          static_cast<float>(code == 1   ? 0
                                                             : code == 3 ? 90
                                                             : code == 5 ? 180
                                                                         : -90),
                                          0));
      p->setActive(true);
    }
  } else if (code == 2 || code == 4 || code == 6 || code == 8) {
    GameObject* p = planoCentro1.get();
    scrollTest1* s = scrollerOf(planoCentro1);
    if (p && s) {
      s->scrollSpeed_Y = 0;
      // The corner each even code belongs to, and the inlet it is tested against.
      const int own = code == 2 ? 1 : code == 4 ? 2 : code == 6 ? 3 : 1;
      const bool mine = origen == own;
      // Sets the plane's angles, then reports whether its local z reads 0. The local reading also
      // depends on the parent's rotation, so the same angles can give either answer.
      auto turn = [&](Vec3 e) {
        p->transform()->setEulerAngles(e);
        return wholeDegreeZ(*p->transform()) == 0;
      };
      const Vec2 keep(1, 1), flip(-1, -1);
      switch (code) {
        case 2:
        case 6: {
          // The same corner rule, the plane half a turn apart.
          const float z = code == 2 ? 0.0f : 180.0f;
          if (mine) {
            s->scrollSpeed_X = 0.8f;
            turn(Vec3(-90, 0, z));
            s->offsetInicialY = 0;
            setTextureScale(p, keep);
          } else {
            // This speed stands only if local z is not 0. For code 6 with water from inlet 1 the
            // plane gets z 0; a local reading of 0 then gives speed 0.8 and offset 0, any other
            // reading keeps -0.8 with offset 0.25.
            s->scrollSpeed_X = -0.8f;
            const bool z0 = turn(Vec3(-90, 0, 180 - z));
            setTextureScale(p, flip);
            if (!z0)
              s->offsetInicialY = 0.25f;
            else {
              s->offsetInicialY = 0;
              s->scrollSpeed_X = 0.8f;
            }
          }
          break;
        }
        case 4:
          if (mine) {
            s->scrollSpeed_X = 0.8f;
            turn(Vec3(-90, 0, 90));
            s->offsetInicialY = 0;
          } else {
            s->scrollSpeed_X = -0.8f;
            const bool z0 = turn(Vec3(-90, 180, 90));
            s->offsetInicialY = 0.25f;
            setTextureScale(p, flip);
            if (z0) {
              s->offsetInicialY = 0;
              s->scrollSpeed_X = 0.8f;
            }
          }
          break;
        // Here the z test also picks the scale, in opposite ways: at 0, water from inlet 1 flips
        // the texture and other water keeps it. The speed ends negative only for inlet 1 with a z
        // other than 0.
        case 8:
          if (mine) {
            s->scrollSpeed_X = -0.8f;
            const bool z0 = turn(Vec3(-90, 180, -90));
            if (!z0) {
              s->offsetInicialY = 0.25f;
              setTextureScale(p, keep);
            } else {
              s->offsetInicialY = 0;
              s->scrollSpeed_X = 0.8f;
              setTextureScale(p, flip);
            }
          } else {
            s->scrollSpeed_X = 0.8f;
            const bool z0 = turn(Vec3(-90, 0, -90));
            if (!z0) {
              s->offsetInicialY = 0.25f;
              setTextureScale(p, flip);
            } else {
              s->offsetInicialY = 0;
              s->scrollSpeed_X = 0.8f;
              setTextureScale(p, keep);
            }
          }
          break;
      }
      p->setActive(true);
    }
  }
  // The inflow clone bridges the wait until the planes run. Inlets 5 and 6 returned earlier and
  // keep theirs until the next fill or doExit.
  destroySlot(Agua1);
}

void FuenteTest1::doActivarEsfera() {
  // Only while still the source: water that left and came back at another
  // inlet within `espera` must not leave outlets open that nothing closes.
  if (!triggered || !isSource()) return;
  // isSource has already ruled out a null body.
  body()->llenadoTerminado = true;
  for (int k : {1, 2, 3, 4, 6})
    if (esf[k]) openOutlet(k);
  if (activar) doActivarCascada();
}

void FuenteTest1::doActivarCascada() { startCascades(true); }

void FuenteTest1::doProcessUnionAguas() {
  if (triggered) placeJunction();
}

void FuenteTest1::doExit() {
  AguasControl* b = body();
  if (!b) return;
  b->llenadoTerminado = false;
  // Only the inlet that feeds the body may empty it; another inlet that loses its water just
  // removes its junction.
  if (b->hayOrigen == origen) {
    if (activarFuente) {
      destroySlot(Agua1);
      destroySlot(Agua2);
      unionAguas5 = false;
      for (int k = 1; k <= 4; ++k) setActive(plano[k], false);
      setActive(planoCentro, false);
      setActive(planoCentro1, false);
    }
    // Comes last because the body's search may refill this same inlet, and clearing afterwards
    // would wipe out the new water.
    handBackSource();
  } else if (activarFuente) {
    destroySlot(Agua2);
    unionAguas5 = false;
  }
}

}  // namespace fontanal
