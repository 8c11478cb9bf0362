// One carry frame of the drag controller over a full 7x7 board: the carry
// ray, the climb and forbidden-floor probes at the target and the four corner
// probes for obstacles, through the same CarryProbe queries MoveBloque makes.
#include <benchmark/benchmark.h>

#include "board/carry_probe.h"
#include "core/geometry.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"

namespace {

using namespace fontanal;
using namespace fontanal::engine;

GameObject* piece(Engine& e, const Vec3& root) {
  GameObject* r = e.createObject("Bloque");
  r->transform()->setLocalScale(Vec3(10));
  r->transform()->setPosition(root);
  GameObject* body = e.createObject("objeto", r->transform());
  body->setTag("Map");
  body->setLayer(layers::kBloque);
  body->transform()->setLocalPosition(Vec3(0, 0.38f, 0));
  auto* b = body->addComponent<BoxCollider>();
  b->setSize(Vec3(1.9f, 0.76f, 1.9f));
  b->setCenter(Vec3(0, -0.38f, 0));
  GameObject* esferas = e.createObject("esferas", body->transform());
  for (int k = 0; k < 5; ++k) {
    GameObject* inlet = e.createObject("origen", esferas->transform());
    inlet->setLayer(layers::kIgnoreRaycast);
    inlet->transform()->setLocalPosition(Vec3(k == 1   ? -0.08f
                                              : k == 3 ? 0.08f
                                                       : 0,
                                              -0.38f,
                                              k == 2   ? 0.08f
                                              : k == 4 ? -0.08f
                                                       : 0));
    auto* s = inlet->addComponent<SphereCollider>();
    s->setRadius(0.2f);
    s->setTrigger(true);
  }
  return r;
}

void BM_CarryFrame7x7(benchmark::State& state) {
  using namespace geometry;
  Engine e;
  const std::uint32_t mask = layers::bit(layers::kDefault) | layers::bit(layers::kBloque) |
                             layers::bit(layers::kSuelo1) | layers::bit(layers::kWall);
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) {
      const Vec3 c(kFirstCell7 + kCell * i, 0, kFirstCell7 + kCell * j);
      GameObject* cell = e.createObject("Celda");
      cell->setTag("Map");
      cell->transform()->setPosition(Vec3(c.x, kCellSurfaceY, c.z));
      cell->addComponent<BoxCollider>()->setSize(Vec3(kCell, 0.6f, kCell));
      piece(e, Vec3(c.x, rootY(0), c.z));
      if ((i + j) % 3 == 0) piece(e, Vec3(c.x, rootY(1), c.z));  // some stacks
    }
  // The carried piece, lifted over the board, its handle on layer 2.
  GameObject* carried = piece(e, Vec3(0, rootY(0) + 35, 0));
  carried->transform()->find("objeto")->gameObject()->setLayer(layers::kIgnoreRaycast);
  GameObject* camObj = e.createObject("Main Camera");
  camObj->setTag("MainCamera");
  auto* cam = camObj->addComponent<Camera>();
  camObj->transform()->setPosition(Vec3(0, 170, -135));
  camObj->transform()->setEulerAngles(Vec3(52, 0, 0));
  e.syncColliders();

  const CarryProbe probe{&e, carried->transform()};
  float sweep = 0;
  for (auto _ : state) {
    // The pointer sweeps the board so rays and targets vary frame to frame.
    sweep = sweep > 1 ? 0 : sweep + 0.013f;
    const Vec2 pointer(300 + 700 * sweep, 200 + 300 * sweep);
    const Ray r = cam->screenPointToRay(pointer);
    auto hit = probe.ray(r.origin, r.direction, 1e9f);
    int occupied = 0;
    if (hit && hit->gameObject()->compareTag("Map")) {
      Vec3 t = hit->gameObject()->transform()->position();
      for (int k = 0; k < 7 && probe.occupied(t + Vec3(0, kSubeRayo, 0), 1, mask); ++k) t.y += kArribaY;
      occupied += probe.occupied(t + Vec3(0, kSubeRayo, 0), 1, layers::bit(layers::kSuelo1));
      static constexpr float kCorners[4][2] = {{-10, 10}, {10, 10}, {-10, -10}, {10, -10}};
      for (const auto& c : kCorners)
        if (probe.occupied(Vec3(hit->point.x + c[0], t.y + 35, hit->point.z + c[1]), 1, mask)) {
          ++occupied;
          break;
        }
    }
    // Moving the carried piece dirties the collider sync each frame, as in play.
    carried->transform()->setPosition(Vec3(hit ? hit->point.x : 0, rootY(0) + 35, hit ? hit->point.z : 0));
    benchmark::DoNotOptimize(occupied);
  }
}
BENCHMARK(BM_CarryFrame7x7)->Unit(benchmark::kMicrosecond);

}  // namespace
