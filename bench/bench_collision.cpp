// Our collision world against Bullet's collision library on a full 7x7 board:
// the trigger step with a carried stack of pieces moving, closest-hit rays
// from the camera, and sphere overlaps. Both sides get the same scene.
#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/collision_world.h"

namespace {

using namespace fontanal::engine::physics;

// ---- the scene --------------------------------------------------------------

struct SceneCollider {
  ColliderDesc desc;
  Pose pose;
  int piece = -1;  // index of the piece it belongs to, -1 for the floor
};

struct Scene {
  std::vector<SceneCollider> colliders;
  std::vector<int> movers;            // indices into colliders
  std::vector<glm::vec3> moverStart;  // their positions at phase 0
  int triggers = 0;
};

// Pieces stand 20 apart with roots at y = 3.95 + 8k and world scale 10; a body
// fills 19 x 7.6 x 19, the drop surface is its top, closed sides carry walls,
// side inlets are trigger boxes 8 toward their sides, outlets small spheres
// 12 out at water height. One column (the carried stack) moves each step.
Scene buildScene() {
  Scene sc;
  std::mt19937 rng(7);
  const auto add = [&](const ColliderDesc& d, const Pose& p, int piece) {
    sc.colliders.push_back({d, p, piece});
    sc.triggers += d.isTrigger;
  };
  int pieces = 0;
  const glm::vec3 sides[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
  for (int cx = 0; cx < 7; ++cx)
    for (int cz = 0; cz < 7; ++cz) {
      const float x = -60.0f + 20.0f * float(cx), z = -60.0f + 20.0f * float(cz);
      ColliderDesc floor;
      floor.size = {20, 0.5f, 20};
      add(floor, {{x, -0.25f, z}, glm::quat(1, 0, 0, 0), glm::vec3(1)}, -1);
      const int levels = 3 + int(rng() % 4);
      for (int k = 0; k < levels; ++k, ++pieces) {
        const glm::quat turn = glm::angleAxis(glm::radians(90.0f * float(rng() % 4)), glm::vec3(0, 1, 0));
        const Pose root{{x, 3.95f + 8.0f * float(k), z}, turn, glm::vec3(10)};
        ColliderDesc body;
        body.size = {1.9f, 0.76f, 1.9f};
        add(body, root, pieces);
        ColliderDesc surface;
        surface.size = {2.0f, 0.05f, 2.0f};
        surface.center = {0, 0.38f, 0};
        add(surface, root, pieces);
        // The centre object.
        ColliderDesc centre;
        centre.size = glm::vec3(0.3f);
        centre.center = {0, 0.2f, 0};
        add(centre, root, pieces);
        // Water control at the root with world scale 1: its children in world units.
        const Pose water{root.position, turn, glm::vec3(1)};
        const int open = 1 + int(rng() % 3);  // open sides 0..open-1, the rest walled
        for (int s = 0; s < 4; ++s) {
          if (s < open) {
            ColliderDesc inlet;
            inlet.size = {5, 4, 5};
            inlet.center = sides[s] * 8.0f;
            inlet.isTrigger = true;
            add(inlet, water, pieces);
            if (s == 0) {
              ColliderDesc outlet;
              outlet.kind = ShapeKind::Sphere;
              outlet.radius = 2.5f;
              outlet.center = sides[s] * 12.0f + glm::vec3(0, 1, 0);
              add(outlet, water, pieces);
            }
          } else if (s < 3) {
            ColliderDesc wall;
            wall.size = {0.1f, 0.7f, 1.9f};
            wall.center = glm::vec3(0.96f, 0, 0);
            const glm::quat side = glm::angleAxis(glm::radians(90.0f * float(s)), glm::vec3(0, 1, 0));
            add(wall, {root.position, turn * side, root.scale}, pieces);
          }
        }
      }
    }
  // The carried stack: every piece of the board's centre column.
  for (std::size_t i = 0; i < sc.colliders.size(); ++i) {
    const SceneCollider& c = sc.colliders[i];
    if (c.piece >= 0 && std::abs(c.pose.position.x) < 1 && std::abs(c.pose.position.z) < 1) {
      sc.movers.push_back(int(i));
      sc.moverStart.push_back(c.pose.position);
    }
  }
  return sc;
}

const Scene& scene() {
  static const Scene s = buildScene();
  return s;
}

// The carried stack is lifted by 4.2 and swept back and forth along x and z
// across the whole board, 1.3 units a step, through its neighbours' volumes.
glm::vec3 moverOffset(int phase) {
  const int period = 184;  // 120 units out and back at 1.3 per step
  const int p = phase % period;
  const float t = float(p < period / 2 ? p : period - p) * 1.3f - 60.0f;
  return {t, 4.2f, 0.5f * t};
}

// Sample points and rays, fixed.
std::vector<glm::vec3> overlapPoints() {
  std::vector<glm::vec3> pts;
  std::mt19937 rng(11);
  const Scene& sc = scene();
  for (int i = 0; i < 64; ++i) {
    const SceneCollider& c = sc.colliders[rng() % sc.colliders.size()];
    // Ground probes at piece centres, outlets' spots, and points in between.
    pts.push_back(c.pose.position + glm::vec3(float(int(rng() % 5) - 2) * 6.0f, float(rng() % 3) * 2.0f,
                                              float(int(rng() % 5) - 2) * 6.0f));
  }
  return pts;
}

const glm::vec3 kCamera{0, 140, -160};

std::vector<glm::vec3> rayTargets() {
  std::vector<glm::vec3> t;
  std::mt19937 rng(13);
  std::uniform_real_distribution<float> xz(-75, 75), y(0, 50);
  for (int i = 0; i < 64; ++i) t.push_back({xz(rng), y(rng), xz(rng)});
  return t;
}

constexpr float kRayLength = 1000;

// ---- ours -------------------------------------------------------------------

struct Ours {
  CollisionWorld world;
  std::vector<ColliderId> ids;
  std::vector<TriggerEvent> events;
  int phase = 0;

  Ours() {
    for (const SceneCollider& c : scene().colliders) ids.push_back(world.add(c.desc, c.pose));
    world.step(events);
  }
  // The carried stack moves as one piece, as the engine tells the world when
  // one transform carries them all; `rigid` false sends each as a move of its own.
  void advance(bool rigid = true) {
    const Scene& sc = scene();
    const glm::vec3 off = moverOffset(++phase);
    for (std::size_t m = 0; m < sc.movers.size(); ++m) {
      Pose p = sc.colliders[std::size_t(sc.movers[m])].pose;
      p.position = sc.moverStart[m] + off;
      world.setPose(ids[std::size_t(sc.movers[m])], p, rigid ? std::uint64_t(phase) : 0);
    }
    world.step(events);
  }
};

void ourStep(benchmark::State& state, bool rigid) {
  Ours o;
  std::size_t events = 0, pairs = 0;
  for (auto _ : state) {
    o.advance(rigid);
    events += o.events.size();
    pairs += o.world.pairs().size();
  }
  state.counters["colliders"] = double(scene().colliders.size());
  state.counters["triggers"] = double(scene().triggers);
  state.counters["movers"] = double(scene().movers.size());
  state.counters["events/step"] = benchmark::Counter(double(events), benchmark::Counter::kAvgIterations);
  state.counters["pairs"] = benchmark::Counter(double(pairs), benchmark::Counter::kAvgIterations);
}
void BM_OurStep(benchmark::State& state) { ourStep(state, true); }
void BM_OurStepNotRigid(benchmark::State& state) { ourStep(state, false); }
BENCHMARK(BM_OurStep);
BENCHMARK(BM_OurStepNotRigid);

void BM_OurRay(benchmark::State& state) {
  Ours o;
  const auto targets = rayTargets();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const glm::vec3& t : targets) {
      auto h = o.world.raycast(kCamera, t - kCamera, kRayLength, kDefaultRaycastMask);
      hits += h.has_value();
      benchmark::DoNotOptimize(h);
    }
  }
  state.counters["hits"] = hits;
  state.SetItemsProcessed(std::int64_t(state.iterations()) * 64);
}
BENCHMARK(BM_OurRay);

void BM_OurOverlap(benchmark::State& state) {
  Ours o;
  const auto pts = overlapPoints();
  std::vector<ColliderId> out;
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const glm::vec3& p : pts) {
      o.world.overlapSphere(p, 2.5f, ~0u, out);
      found += out.size();
    }
  }
  state.counters["found"] = double(found);
  state.SetItemsProcessed(std::int64_t(state.iterations()) * 64);
}
BENCHMARK(BM_OurOverlap);

// ---- Bullet -----------------------------------------------------------------

constexpr int kSolidGroup = 1, kTriggerGroup = 2;

btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }

struct BulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::pair<int, int>> pairs;
  int phase = 0;

  static btTransform transformOf(const SceneCollider& c, const Pose& pose) {
    if (c.desc.kind == ShapeKind::Sphere) {
      const WorldSphere s = makeWorldSphere(c.desc.center, c.desc.radius, pose.position, pose.rotation, pose.scale);
      return btTransform(btQuaternion::getIdentity(), bt(s.center));
    }
    const WorldBox b = makeWorldBox(c.desc.center, c.desc.size, pose.position, pose.rotation, pose.scale);
    const btMatrix3x3 m(b.axis[0].x, b.axis[1].x, b.axis[2].x, b.axis[0].y, b.axis[1].y, b.axis[2].y, b.axis[0].z,
                        b.axis[1].z, b.axis[2].z);
    return btTransform(m, bt(b.center));
  }

  // tuned: only the moved objects' bounds are refreshed, and pairs between two
  // unmoved objects are not re-tested (static objects asleep), which is what
  // our world does too. Untuned: Bullet's defaults.
  explicit BulletWorld(bool tuned) {
    const Scene& sc = scene();
    for (std::size_t i = 0; i < sc.colliders.size(); ++i) {
      const SceneCollider& c = sc.colliders[i];
      std::unique_ptr<btCollisionShape> shape;
      if (c.desc.kind == ShapeKind::Sphere) {
        const WorldSphere s =
            makeWorldSphere(c.desc.center, c.desc.radius, c.pose.position, c.pose.rotation, c.pose.scale);
        shape = std::make_unique<btSphereShape>(s.radius);
      } else {
        const WorldBox b = makeWorldBox(c.desc.center, c.desc.size, c.pose.position, c.pose.rotation, c.pose.scale);
        shape = std::make_unique<btBoxShape>(bt(b.half));
        shape->setMargin(0);
      }
      auto obj = std::make_unique<btCollisionObject>();
      obj->setCollisionShape(shape.get());
      obj->setWorldTransform(transformOf(c, c.pose));
      obj->setUserIndex(int(i));
      if (c.desc.isTrigger)
        obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // Solid-solid pairs are filtered out in the broadphase, as ours never forms them.
      if (c.desc.isTrigger)
        world.addCollisionObject(obj.get(), kTriggerGroup, kSolidGroup | kTriggerGroup);
      else
        world.addCollisionObject(obj.get(), kSolidGroup, kTriggerGroup);
      shapes.push_back(std::move(shape));
      objects.push_back(std::move(obj));
    }
    world.performDiscreteCollisionDetection();
    if (tuned) {
      world.setForceUpdateAllAabbs(false);
      for (auto& o : objects) o->forceActivationState(ISLAND_SLEEPING);
      for (int m : sc.movers) objects[std::size_t(m)]->forceActivationState(DISABLE_DEACTIVATION);
    }
    collectPairs();
  }

  void collectPairs() {
    pairs.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      for (int k = 0; k < m->getNumContacts(); ++k)
        if (m->getContactPoint(k).getDistance() <= 0) {
          pairs.emplace_back(m->getBody0()->getUserIndex(), m->getBody1()->getUserIndex());
          break;
        }
    }
  }

  void advance() {
    const Scene& sc = scene();
    const glm::vec3 off = moverOffset(++phase);
    for (std::size_t m = 0; m < sc.movers.size(); ++m) {
      const SceneCollider& c = sc.colliders[std::size_t(sc.movers[m])];
      Pose p = c.pose;
      p.position = sc.moverStart[m] + off;
      btCollisionObject* o = objects[std::size_t(sc.movers[m])].get();
      o->setWorldTransform(transformOf(c, p));
      world.updateSingleAabb(o);
    }
    world.performDiscreteCollisionDetection();
    collectPairs();
  }
};

// Pairs of the unmoved scene that only one side finds (Bullet's rounded
// margins and contact thresholds against our exact tests).
void comparePairs(benchmark::State& state, const BulletWorld& b) {
  Ours o;
  std::vector<std::pair<int, int>> ours, theirs;
  for (const TriggerPair& p : o.world.pairs()) ours.emplace_back(std::min(p.a, p.b) - 1, std::max(p.a, p.b) - 1);
  for (auto [x, y] : b.pairs) theirs.emplace_back(std::min(x, y), std::max(x, y));
  std::sort(ours.begin(), ours.end());
  std::sort(theirs.begin(), theirs.end());
  std::vector<std::pair<int, int>> onlyOurs, onlyTheirs;
  std::set_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(), std::back_inserter(onlyOurs));
  std::set_difference(theirs.begin(), theirs.end(), ours.begin(), ours.end(), std::back_inserter(onlyTheirs));
  state.counters["onlyOurs"] = double(onlyOurs.size());
  state.counters["onlyBullet"] = double(onlyTheirs.size());
}

void bulletStep(benchmark::State& state, bool tuned) {
  BulletWorld b(tuned);
  comparePairs(state, b);
  std::size_t pairs = 0;
  for (auto _ : state) {
    b.advance();
    pairs += b.pairs.size();
  }
  state.counters["pairs"] = benchmark::Counter(double(pairs), benchmark::Counter::kAvgIterations);
}
void BM_BulletStep(benchmark::State& state) { bulletStep(state, true); }
void BM_BulletStepDefaults(benchmark::State& state) { bulletStep(state, false); }
BENCHMARK(BM_BulletStep);
BENCHMARK(BM_BulletStepDefaults);

void BM_BulletRay(benchmark::State& state) {
  BulletWorld b(true);
  Ours o;
  const auto targets = rayTargets();
  int hits = 0;
  // How many of the 64 closest hits name another collider than ours, or miss where ours hits.
  int disagree = 0;
  for (const glm::vec3& t : targets) {
    const glm::vec3 dir = glm::normalize(t - kCamera);
    btCollisionWorld::ClosestRayResultCallback cb(bt(kCamera), bt(kCamera + dir * kRayLength));
    cb.m_collisionFilterGroup = kTriggerGroup;  // meets solids only (their mask)
    cb.m_collisionFilterMask = kSolidGroup;
    b.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    const auto mine = o.world.raycast(kCamera, dir, kRayLength, kDefaultRaycastMask);
    const int theirs = cb.hasHit() ? cb.m_collisionObject->getUserIndex() : -1;
    disagree += (mine ? int(mine->id - 1) : -1) != theirs;
  }
  for (auto _ : state) {
    hits = 0;
    for (const glm::vec3& t : targets) {
      btCollisionWorld::ClosestRayResultCallback cb(bt(kCamera),
                                                    bt(kCamera + glm::normalize(t - kCamera) * kRayLength));
      cb.m_collisionFilterGroup = kTriggerGroup;
      cb.m_collisionFilterMask = kSolidGroup;
      b.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
      hits += cb.hasHit();
    }
  }
  state.counters["hits"] = hits;
  state.counters["disagree"] = disagree;
  state.SetItemsProcessed(std::int64_t(state.iterations()) * 64);
}
BENCHMARK(BM_BulletRay);

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  std::vector<int> found;
  OverlapCollector() {
    m_collisionFilterGroup = kSolidGroup | kTriggerGroup;
    m_collisionFilterMask = kSolidGroup | kTriggerGroup;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0) return 0;  // near misses are reported too; not overlaps
    const btCollisionObject* other =
        a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
    const int id = other->getUserIndex();
    if (std::find(found.begin(), found.end(), id) == found.end()) found.push_back(id);
    return 0;
  }
};

void BM_BulletOverlap(benchmark::State& state) {
  BulletWorld b(true);
  const auto pts = overlapPoints();
  btSphereShape sphere(2.5f);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  OverlapCollector cb;
  cb.probe = &probe;
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const glm::vec3& p : pts) {
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(p)));
      cb.found.clear();
      b.world.contactTest(&probe, cb);
      found += cb.found.size();
    }
  }
  state.counters["found"] = double(found);
  state.SetItemsProcessed(std::int64_t(state.iterations()) * 64);
}
BENCHMARK(BM_BulletOverlap);

}  // namespace
