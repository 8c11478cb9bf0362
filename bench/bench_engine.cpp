// Cost of the frame loop itself: a scene of 2,000 behaviours on 2,000 objects
// with nothing else going on.
#include <benchmark/benchmark.h>

#include "engine/behaviour.h"
#include "engine/collider.h"
#include "engine/engine.h"

namespace {

using namespace fontanal::engine;

struct Idle : Behaviour {};

struct Ticker : Behaviour {
  int n = 0;
  void update() override { ++n; }
};

template <class B>
void frameWith2000(benchmark::State& state) {
  Engine e;
  e.registerScene("Bench", [](Engine& en) {
    for (int i = 0; i < 2000; ++i) {
      GameObject* g = en.createObject(std::to_string(i));
      g->transform()->setPosition(Vec3(static_cast<float>(i % 50) * 20.0f, 0, static_cast<float>(i / 50) * 20.0f));
      g->addComponent<B>();
    }
  });
  e.loadSceneNow("Bench");
  e.frame();
  for (auto _ : state) e.frame();
  state.counters["behaviours"] = 2000;
}

void BM_FrameIdle2000(benchmark::State& s) { frameWith2000<Idle>(s); }
void BM_FrameTicking2000(benchmark::State& s) { frameWith2000<Ticker>(s); }
BENCHMARK(BM_FrameIdle2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTicking2000)->Unit(benchmark::kMicrosecond);

// Cloning a small piece-like hierarchy (root + 30 children with behaviours) and
// destroying it again: what a level load does 49 times.
void BM_CloneAndDestroyPiece(benchmark::State& state) {
  Engine e;
  e.registerTemplate("Piece", [](Engine& en) {
    GameObject* root = en.createObject("Piece");
    for (int i = 0; i < 30; ++i) en.createObject(std::to_string(i), root->transform())->addComponent<Idle>();
    return root;
  });
  for (auto _ : state) {
    GameObject* g = e.instantiate("Piece", Vec3(20, 3.95f, 40));
    e.destroy(g);
    e.frame();
  }
}
BENCHMARK(BM_CloneAndDestroyPiece)->Unit(benchmark::kMicrosecond);

// Loading a scene over one of 5,000 objects, each with a box collider (about
// the size of a full stacked board): what the unload of the old scene and the
// build of the new one cost together.
void BM_SceneSwap5000Colliders(benchmark::State& state) {
  Engine e;
  e.registerScene("Bench", [](Engine& en) {
    for (int i = 0; i < 5000; ++i) {
      GameObject* g = en.createObject("c");
      g->transform()->setPosition(Vec3(static_cast<float>(i % 70) * 20.0f, 0, static_cast<float>(i / 70) * 20.0f));
      g->addComponent<BoxCollider>()->setSize(Vec3(19));
    }
  });
  e.loadSceneNow("Bench");
  for (auto _ : state) e.loadSceneNow("Bench");
  state.counters["objects"] = static_cast<double>(e.objectCount());
}
BENCHMARK(BM_SceneSwap5000Colliders)->Unit(benchmark::kMillisecond);

}  // namespace
