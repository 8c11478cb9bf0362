// Collider components in the frame loop: trigger notifications as behaviours
// see them, and the queries game code makes.
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/collider.h"
#include "engine/engine.h"

using namespace fontanal::engine;

namespace {

struct Watcher : Behaviour {
  std::vector<std::string> log;
  Watcher() { wantsTriggerStay_ = true; }
  void onTriggerEnter(Collider& o) override { log.push_back("enter:" + o.gameObject()->name()); }
  void onTriggerStay(Collider& o) override { ++stays[o.gameObject()->name()]; }
  void onTriggerExit(Collider& o) override { log.push_back("exit:" + o.gameObject()->name()); }
  std::map<std::string, int> stays;
};

class Colliders : public ::testing::Test {
 protected:
  GameObject* trigger(const char* name, Vec3 pos, Vec3 size) {
    GameObject* g = e.createObject(name);
    g->transform()->setPosition(pos);
    auto* b = g->addComponent<BoxCollider>();
    b->setSize(size);
    b->setTrigger(true);
    return g;
  }
  GameObject* ball(const char* name, Vec3 pos, float r, bool isTrigger = false) {
    GameObject* g = e.createObject(name);
    g->transform()->setPosition(pos);
    auto* s = g->addComponent<SphereCollider>();
    s->setRadius(r);
    s->setTrigger(isTrigger);
    return g;
  }
  Engine e;
};

TEST_F(Colliders, EnteredAndLeftOnMovingNothingOnDeactivationEnteredAgainOnReactivation) {
  GameObject* inlet = trigger("origen1", Vec3(0), Vec3(4));
  auto* w = inlet->addComponent<Watcher>();
  GameObject* water = ball("esfera3", Vec3(10, 0, 0), 1.0f, true);
  auto* w2 = water->addComponent<Watcher>();
  e.frame();
  EXPECT_TRUE(w->log.empty());
  water->transform()->setPosition(Vec3(2.5f, 0, 0));  // touches the face at x = 2 (radius 1)
  e.frame();
  EXPECT_EQ(w->log, (std::vector<std::string>{"enter:esfera3"}));
  EXPECT_EQ(w2->log, (std::vector<std::string>{"enter:origen1"}));  // both sides hear it
  e.frame();
  EXPECT_GE(w->stays["esfera3"], 1);
  water->transform()->setPosition(Vec3(3.5f, 0, 0));
  e.frame();
  EXPECT_EQ(w->log.back(), "exit:esfera3");
  water->transform()->setPosition(Vec3(0));
  e.frame();
  EXPECT_EQ(w->log.back(), "enter:esfera3");
  w->log.clear();
  water->setActive(false);
  e.frame();
  e.frame();
  EXPECT_TRUE(w->log.empty());  // no "left" for a switched-off side
  water->setActive(true);
  e.frame();
  EXPECT_EQ(w->log, (std::vector<std::string>{"enter:esfera3"}));
  // Destroying a side ends the pair silently too.
  w->log.clear();
  e.destroy(water);
  e.frame();
  e.frame();
  EXPECT_TRUE(w->log.empty());
}

TEST_F(Colliders, ObjectsMovedByTheirParentAreTracked) {
  GameObject* inlet = trigger("origen2", Vec3(0), Vec3(4));
  auto* w = inlet->addComponent<Watcher>();
  GameObject* piece = e.createObject("Piece");
  piece->transform()->setPosition(Vec3(40, 0, 0));
  GameObject* outlet = ball("esfera1", Vec3(40, 0, 0), 1.0f, true);
  outlet->transform()->setParent(piece->transform());
  e.frame();
  piece->transform()->setPosition(Vec3(0, 0, 1));
  e.frame();
  EXPECT_EQ(w->log, (std::vector<std::string>{"enter:esfera1"}));
}

// Colliders destroyed in any order, in numbers that close up the engine's
// list, and new ones added after: every one left still follows its object.
TEST_F(Colliders, SurvivorsAndNewcomersFollowTheirObjectsAfterManyAreDestroyed) {
  GameObject* inlet = trigger("origen", Vec3(0, 100, 0), Vec3(4));
  auto* w = inlet->addComponent<Watcher>();
  std::vector<GameObject*> balls;
  for (int i = 0; i < 40; ++i) balls.push_back(ball(("b" + std::to_string(i)).c_str(), Vec3(i * 10.0f, 0, 0), 1.0f));
  e.frame();
  // Three in four go, from both ends and the middle.
  std::vector<GameObject*> kept;
  for (int i = 0; i < 40; ++i)
    if (i % 4 == 1)
      kept.push_back(balls[static_cast<std::size_t>(i)]);
    else
      e.destroy(balls[static_cast<std::size_t>(i)]);
  e.frame();
  kept.push_back(ball("new", Vec3(-50, 0, 0), 1.0f));
  e.frame();
  for (GameObject* g : kept) {
    SCOPED_TRACE(g->name());
    w->log.clear();
    g->transform()->setPosition(Vec3(0, 100, 0));
    e.frame();
    EXPECT_EQ(w->log, (std::vector<std::string>{"enter:" + g->name()}));
    auto hit = e.raycast(Vec3(0, 90, 0), Vec3(0, 1, 0), 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), g);
    g->transform()->setPosition(Vec3(0, -100, 0));
    e.frame();
  }
  EXPECT_FALSE(e.checkSphere(Vec3(20 * 10.0f, 0, 0), 2));  // a destroyed one left nothing behind
}

TEST_F(Colliders, RaysSkipTriggersAndLayerTwo) {
  GameObject* wall = e.createObject("Wall");
  wall->transform()->setPosition(Vec3(0, 0, 30));
  wall->addComponent<BoxCollider>()->setSize(Vec3(10, 10, 2));
  trigger("Water", Vec3(0, 0, 10), Vec3(10));
  GameObject* hidden = e.createObject("Hidden");
  hidden->setLayer(layers::kIgnoreRaycast);
  hidden->transform()->setPosition(Vec3(0, 0, 20));
  hidden->addComponent<BoxCollider>()->setSize(Vec3(10, 10, 2));
  auto hit = e.raycast(Vec3(0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject(), wall);
  EXPECT_NEAR(hit->distance, 29.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
  // With layer 2 in the mask the hidden box is hit first.
  auto hit2 = e.raycast(Vec3(0), Vec3(0, 0, 1), 1e9f, layers::kAll);
  ASSERT_TRUE(hit2);
  EXPECT_EQ(hit2->gameObject(), hidden);
  // A mask of other layers misses everything; a short ray stops short.
  EXPECT_FALSE(e.raycast(Vec3(0), Vec3(0, 0, 1), 1e9f, layers::bit(layers::kBloque)));
  EXPECT_FALSE(e.raycast(Vec3(0), Vec3(0, 0, 1), 28.0f));
}

TEST_F(Colliders, SphereQueriesWithMasksAndExactContact) {
  GameObject* body = e.createObject("Body");
  body->setLayer(layers::kBloque);
  body->transform()->setLocalScale(Vec3(10));
  body->addComponent<BoxCollider>()->setSize(Vec3(1.9f, 0.76f, 1.9f));  // 19 x 7.6 x 19 world
  GameObject* water = ball("Agua", Vec3(30, 0, 0), 2.0f, true);
  water->setLayer(layers::kObjeto);
  // The body's face is at x = 9.5: a sphere of radius 2 touches at 11.5.
  EXPECT_TRUE(e.checkSphere(Vec3(11.49f, 0, 0), 2.0f));
  EXPECT_TRUE(e.checkSphere(Vec3(11.5f, 0, 0), 2.0f));
  EXPECT_FALSE(e.checkSphere(Vec3(11.51f, 0, 0), 2.0f));
  EXPECT_FALSE(e.checkSphere(Vec3(0), 1.0f, layers::bit(layers::kObjeto)));
  // Triggers count in sphere queries.
  auto all = e.overlapSphere(Vec3(20, 0, 0), 9.0f);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->gameObject(), water);
  auto both = e.overlapSphere(Vec3(15, 0, 0), 14.0f);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]->gameObject(), body);  // stable order
  EXPECT_EQ(e.overlapSphere(Vec3(15, 0, 0), 14.0f, ~layers::bit(layers::kObjeto)).size(), 1u);
  // A layer change reaches the world.
  water->setLayer(layers::kIgnoreRaycast);
  EXPECT_EQ(e.overlapSphere(Vec3(30, 0, 0), 1.0f, layers::bit(layers::kObjeto)).size(), 0u);
}

}  // namespace

// A piece carried by its root keeps the pairs inside it; a child that moves on
// its own in the same frame as the root (before or after it, with a query in
// between or not) is tested again.
TEST_F(Colliders, CarriedPieceKeepsInnerPairsChildMovedWithItIsRetested) {
  GameObject* board = e.createObject("tablero");
  GameObject* piece = e.createObject("pieza", board->transform());
  GameObject* inlet = trigger("origen1", Vec3(0), Vec3(4));
  inlet->transform()->setParent(piece->transform());
  auto* w = inlet->addComponent<Watcher>();
  GameObject* body = ball("cuerpo", Vec3(2.4f, 0, 0), 1.0f);  // 0.1 into the inlet
  body->transform()->setParent(piece->transform());
  e.frame();
  ASSERT_EQ(w->log, (std::vector<std::string>{"enter:cuerpo"}));
  struct Case {
    const char* name;
    std::function<void()> change;
    bool together;  // the pair overlaps after the change
    std::vector<std::string> heard;
  };
  using L = std::vector<std::string>;
  Transform* root = piece->transform();
  Transform* child = body->transform();
  const std::vector<Case> cases = {
      {"root moved", [&] { root->setPosition(root->position() + Vec3(7, 1, -3)); }, true, L{}},
      {"root turned",
       [&] { root->setRotation(glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 3))) * root->rotation()); }, true, L{}},
      {"root moved, then the child away",
       [&] {
         root->setPosition(root->position() + Vec3(1, 0, 0));
         child->setLocalPosition(Vec3(4, 0, 0));
       },
       false, L{"exit:cuerpo"}},
      {"child back, then the root moved",
       [&] {
         child->setLocalPosition(Vec3(2.4f, 0, 0));
         root->setPosition(root->position() + Vec3(0, 2, 0));
       },
       true, L{"enter:cuerpo"}},
      {"child away, a query, the root moved",
       [&] {
         child->setLocalPosition(Vec3(4, 0, 0));
         e.checkSphere(Vec3(500), 1, ~0u);
         root->setPosition(root->position() + Vec3(0, 0, 2));
       },
       false, L{"exit:cuerpo"}},
      {"child back, the root turned",
       [&] {
         child->setLocalPosition(Vec3(2.4f, 0, 0));
         root->setRotation(glm::angleAxis(0.3f, Vec3(0, 1, 0)) * root->rotation());
       },
       true, L{"enter:cuerpo"}},
  };
  for (const Case& c : cases) {
    w->log.clear();
    c.change();
    e.frame();
    bool overlapping = false;  // what the geometry says now
    for (Collider* o : e.overlapSphere(body->transform()->position(), 1.0f, ~0u))
      overlapping |= o->gameObject() == inlet;
    EXPECT_EQ(overlapping, c.together) << c.name;
    EXPECT_EQ(w->log, c.heard) << c.name;
    const int stays = w->stays["cuerpo"];
    e.frame();
    EXPECT_EQ(w->stays["cuerpo"] > stays, c.together) << c.name << ": the pair as the world keeps it";
  }
}
