/*
 * Measures the drop every frame and calls build() when the height changes to a non-zero value or
 * the colour changes. build() then shows either a fall with its exit sphere or the end plane.
 */
#include "water/cascada_test_b.h"

#include "engine/render/mesh_renderer.h"

namespace fontanal {

using namespace engine;

void CascadaTestB::update() {
  static constexpr float kDepths[6] = {0, 7.92f, 16, 24, 30, 34};
  altura = measure(kDepths, 6, -1);
  if (altura != altura_old) {
    altura_old = altura;
    if (altura != 0) build();
  }
  if (color != color_old) {
    color_old = color;
    build();
  }
}

void CascadaTestB::build() {
  struct Row {
    float y, sx, sy, sz, o;
  };
  static const Row kRows[6] = {{},
                               {-0.157f, 0.48f, 0.2f, 0.405f, 1.712f},
                               {-0.443f, 0.5f, 0.4f, 0.41f, 1.73f},
                               {-0.725f, 0.5f, 0.6f, 0.4f, 1.699f},
                               {-0.64f, 0.5f, 0.54f, 0.38f, 1.635f},
                               {-0.798f, 0.5f, 0.65f, 0.4f, 1.7f}};
  destroySlot(cascada);
  // Colours outside 1..3 build as colour 1, and the exit sphere's tag uses the same c so that it
  // matches the fall.
  const int c = color >= 1 && color <= 3 ? color : 1;
  // -1 is what measure() returns when none of the six depths finds ground.
  if (altura == -1) {
    if (GameObject* p = planoFin.get()) {
      if (materialColorK[c])
        if (auto* r = p->getComponent<MeshRenderer>()) r->setMaterial(materialColorK[c]);
      p->setActive(true);
    }
    return;
  }
  if (altura < 1 || altura > 5) return;
  setActive(planoFin, false);
  const Row& r = kRows[altura];
  const Template& t = altura <= 3 ? plantillaCortaK[c] : plantillaLargaK[c];
  // Height 2 on side 1 has o = 1.73 and axis (-1, 0, 0), so the fall sits at local (-1.73, -0.443,
  // 0).
  cascada = cloneChild(t, outward(r.o, r.y), sideConstants(side()).turn, Vec3(r.sx, r.sy, r.sz));
  placeExitSphere((altura - 1) * -0.8f - 0.8f);
  if (GameObject* s = esferaSalida.get()) {
    s->setTag("color" + std::to_string(c));
    s->setActive(true);
  }
}

}  // namespace fontanal
