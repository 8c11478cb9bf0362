// The frame contract, proven by behaviours that record every call they get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"

using namespace fontanal::engine;

namespace {

// Shared by all recorders, so the order of calls between different objects can be checked, not
// only the order within one.
std::vector<std::string> gLog;

class Recorder : public Behaviour {
 public:
  std::string id = "?";
  void awake() override { gLog.push_back(id + ".awake"); }
  void onEnable() override { gLog.push_back(id + ".enable"); }
  void onDisable() override { gLog.push_back(id + ".disable"); }
  void start() override { gLog.push_back(id + ".start"); }
  void update() override { gLog.push_back(id + ".update"); }
  void fixedUpdate() override { gLog.push_back(id + ".fixed"); }
  void lateUpdate() override { gLog.push_back(id + ".late"); }
  void onDestroy() override { gLog.push_back(id + ".destroy"); }
  void onSceneLoaded(const std::string& s) override { gLog.push_back(id + ".loaded:" + s); }
  // Carries the frame number, so a test can tell in which frame a delayed call fired.
  void ping() { gLog.push_back(id + ".ping@" + std::to_string(engine().time().frameCount)); }
  void level(int n) { gLog.push_back(id + ".level" + std::to_string(n)); }
  FONTANAL_DECLARE_OPERATIONS();
};
// Makes ping and level reachable by name, which invoke and callOperation in the tests below depend
// on.
FONTANAL_OPERATIONS(Recorder, FONTANAL_OP(Recorder, ping), FONTANAL_OP(Recorder, level))

Recorder* addRecorder(GameObject* go, std::string id) {
  // The id is set only after addComponent returns. A recorder awoken inside that call would log
  // its first steps under "?", so tests that check those steps add it in a scene or template
  // factory, or to an inactive object.
  auto* r = go->addComponent<Recorder>();
  r->id = std::move(id);
  return r;
}

// Hierarchies built in a template are awoken as a whole once the clone is made,
// so the factory can set fields before any creation step runs.
GameObject* buildPair(Engine& e) {
  GameObject* root = e.createObject("Pair");
  addRecorder(root, "root");
  GameObject* kid = e.createObject("Kid", root->transform());
  addRecorder(kid, "kid");
  return root;
}

// Empties the log as it hands it over, so each expectation covers only the calls made since the
// last take. Several tests call it just to throw away the steps of their set-up.
std::vector<std::string> take() {
  auto out = gLog;
  gLog.clear();
  return out;
}

class Lifecycle : public ::testing::Test {
 protected:
  // The log is global and outlives the engine of each test, so whatever an earlier test left in it
  // must go first.
  void SetUp() override { gLog.clear(); }
  Engine e;
};

TEST_F(Lifecycle, SceneLoadRunsEveryCreationStepBeforeAnyStart) {
  e.registerScene("Two", [](Engine& en) {
    addRecorder(en.createObject("A"), "a");
    addRecorder(en.createObject("B"), "b");
  });
  ASSERT_TRUE(e.loadSceneNow("Two"));
  // Awake and enable run as a pair for one object before the next object gets its own; the loaded
  // call comes only after all the pairs. No start appears, as no frame has run yet.
  EXPECT_EQ(take(),
            (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable", "a.loaded:Two", "b.loaded:Two"}));
  e.frame();
  // Each step runs for both behaviours, in creation order, before the next step begins: start,
  // fixed, update, late.
  EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "b.start", "a.fixed", "b.fixed", "a.update", "b.update",
                                              "a.late", "b.late"}));
}

TEST_F(Lifecycle, CloneAwakesAtOnceAndStartsBeforeItsFirstFrame) {
  e.registerTemplate("Pair", buildPair);
  e.registerScene("S", [](Engine& en) { addRecorder(en.createObject("Spawner"), "s"); });
  e.loadSceneNow("S");
  e.frame();
  take();
  GameObject* p = e.instantiate("Pair", Vec3(1, 2, 3), Vec3(0, 90, 0));
  ASSERT_NE(p, nullptr);
  // No frame has run since instantiate, so these calls were made inside it, parent before child.
  EXPECT_EQ(take(), (std::vector<std::string>{"root.awake", "root.enable", "kid.awake", "kid.enable"}));
  EXPECT_FLOAT_EQ(p->transform()->position().x, 1.0f);
  e.frame();
  const auto log = take();
  // Guards the indexed reads below. The spawner has already started in the earlier frame, so the
  // first two entries belong to the clone.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "root.start");
  EXPECT_EQ(log[1], "kid.start");
  // No frame step before the start step.
  EXPECT_EQ(std::find(log.begin(), log.end(), "root.update") > std::find(log.begin(), log.end(), "root.start"), true);
}

TEST_F(Lifecycle, InactiveObjectAwakesWhenFirstActivated) {
  GameObject* g = e.createObject("G");
  g->setActive(false);
  // Adding a component to an inactive object runs none of its steps; awake waits for the first
  // activation.
  Recorder* r = addRecorder(g, "g");
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(r->awoken());
  g->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"g.awake", "g.enable"}));
  g->setActive(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"g.disable"}));
  // A parent going inactive takes its children out of the hierarchy too.
  GameObject* parent = e.createObject("P");
  g->transform()->setParent(parent->transform());
  g->setActive(true);
  // Drops the enable call from the line above, so that the disable checked next can only come from
  // the parent.
  take();
  parent->setActive(false);
  EXPECT_FALSE(g->activeInHierarchy());
  EXPECT_EQ(take(), (std::vector<std::string>{"g.disable"}));
}

TEST_F(Lifecycle, DisabledBehaviourStartsWhenEnabled) {
  GameObject* g = e.createObject("G");
  Recorder* r = addRecorder(g, "g");
  // Switched off before the first frame, so start is held back along with the frame steps, not
  // merely the updates.
  r->setEnabled(false);
  take();
  e.frame();
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(r->started());
  r->setEnabled(true);
  e.frame();
  const auto log = take();
  ASSERT_FALSE(log.empty());
  // The enable call was logged by setEnabled itself; the start call had to wait for the next frame
  // and comes before its other steps.
  EXPECT_EQ(log[0], "g.enable");
  EXPECT_EQ(log[1], "g.start");
}

// A frame step that switches later behaviours on or off decides whether they
// step in the same pass, in every frame, not only in the first.
TEST_F(Lifecycle, StepSwitchingLaterBehavioursTakesEffectInThePass) {
  struct Switcher : Recorder {
    Behaviour* on = nullptr;
    Behaviour* off = nullptr;
    void update() override {
      // Logs its own update before it switches the others, which is why "s.update" stands ahead of
      // "b.enable" in the expected list.
      Recorder::update();
      if (on) on->setEnabled(true);
      if (off) off->setEnabled(false);
    }
  };
  // Must be created before B and C: steps run in creation order, and only behaviours that come
  // later in the pass can still be affected by the switch.
  auto* s = e.createObject("S")->addComponent<Switcher>();
  s->id = "s";
  Recorder* b = addRecorder(e.createObject("B"), "b");
  Recorder* c = addRecorder(e.createObject("C"), "c");
  // Lets all three start while enabled, so no start call of b turns up when it is switched on
  // again later.
  e.frame();
  e.frame();
  b->setEnabled(false);
  take();
  for (int i = 0; i < 2; ++i) {
    e.frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"s.fixed", "c.fixed", "s.update", "c.update", "s.late", "c.late"}));
  }
  s->on = b;
  s->off = c;
  e.frame();
  // The fixed pass ran before the switch, so c still takes part and b does not. During the update
  // pass s enables b and disables c, so b updates in that same pass and c is skipped; the late
  // pass follows the new state.
  EXPECT_EQ(take(), (std::vector<std::string>{"s.fixed", "c.fixed", "s.update", "b.enable", "c.disable", "b.update",
                                              "s.late", "b.late"}));
}

TEST_F(Lifecycle, DelayedCallsFireOnTimeEvenWhenInactiveAndAreDroppedForDestroyed) {
  GameObject* a = e.createObject("A");
  Recorder* ra = addRecorder(a, "a");
  GameObject* b = e.createObject("B");
  Recorder* rb = addRecorder(b, "b");
  e.frame();
  take();
  // 1.5 s at 60 frames a second: 90 frames later.
  const auto f0 = e.time().frameCount;
  ra->invoke("ping", 1.5f);
  // Due after 30 frames, well within the 120 that are run, so its absence from the log shows that
  // it was dropped and not just late.
  rb->invoke("ping", 0.5f);
  EXPECT_TRUE(ra->isInvoking("ping"));
  a->setActive(false);  // still runs
  e.destroy(b);         // dropped
  e.runFrames(120);
  std::vector<std::string> pings;
  for (auto& s : take())
    if (s.find(".ping@") != std::string::npos) pings.push_back(s);
  EXPECT_EQ(pings, (std::vector<std::string>{"a.ping@" + std::to_string(f0 + 90)}));
}

TEST_F(Lifecycle, DelayedCallsOfOneFrameRunInDueOrderThenScheduleOrder) {
  GameObject* a = e.createObject("A");
  Recorder* r1 = addRecorder(a, "one");
  Recorder* r2 = addRecorder(a, "two");
  e.frame();
  take();
  // One frame at 60 a second lasts about 0.0167 s, so all three calls fall due in the next frame.
  // The level call is scheduled last but due first at 0.005 s. The two pings tie at 0.01 s and
  // keep the order of the invoke calls, two before one, although one was added to the object
  // first.
  r2->invoke("ping", 0.01f);
  r1->invoke("ping", 0.01f);
  r1->invoke("level", 0.005f);
  e.frame();
  std::vector<std::string> got;
  // Cuts the frame number off a ping; a level entry has no '@', so find gives npos and substr
  // keeps it whole. Called without an argument, level receives 0.
  for (auto& s : take())
    if (s.find("ping") != std::string::npos || s.find("level") != std::string::npos)
      got.push_back(s.substr(0, s.find('@')));
  EXPECT_EQ(got, (std::vector<std::string>{"one.level0", "two.ping", "one.ping"}));
}

TEST_F(Lifecycle, OperationsByNameTakeArguments) {
  GameObject* a = e.createObject("A");
  Recorder* r = addRecorder(a, "r");
  take();
  EXPECT_TRUE(r->callOperation("level", 7));
  // A string argument is converted to the int that level takes. An unknown name, below, returns
  // false and logs nothing.
  EXPECT_TRUE(r->callOperation("level", std::string("12")));
  EXPECT_FALSE(r->callOperation("noSuchThing"));
  EXPECT_EQ(take(), (std::vector<std::string>{"r.level7", "r.level12"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  struct Killer : Behaviour {
    GameObject* victim = nullptr;
    bool stillFound = false;
    void update() override {
      if (!victim) return;
      engine().destroy(victim);
      // Looked up straight after the destroy request, in the same update, to show that the object
      // can still be found until the frame ends.
      stillFound = engine().find("Victim") != nullptr;
      victim = nullptr;
    }
  };
  GameObject* v = e.createObject("Victim");
  addRecorder(v, "v");
  GameObject* child = e.createObject("Child", v->transform());
  addRecorder(child, "c");
  // The raw pointers must not be used once the frame has removed the objects; these references can
  // still be asked. The child is never destroyed by name and goes with its parent.
  Ref<GameObject> ref(v), childRef(child);
  auto* k = e.createObject("K")->addComponent<Killer>();
  k->victim = v;
  e.frame();
  EXPECT_TRUE(k->stillFound);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(e.find("Victim"), nullptr);
  const auto log = take();
  EXPECT_NE(std::find(log.begin(), log.end(), "v.destroy"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "c.destroy"), log.end());
}

TEST_F(Lifecycle, SceneLoadKeepsSurvivorsAndHappensAtTheEndOfTheFrame) {
  e.registerScene("One", [](Engine& en) {
    GameObject* keep = en.createObject("Keeper");
    addRecorder(keep, "keep");
    en.dontDestroyOnLoad(keep);
    addRecorder(en.createObject("Local"), "local");
  });
  e.registerScene("Two", [](Engine& en) { addRecorder(en.createObject("Fresh"), "fresh"); });
  e.loadSceneNow("One");
  e.frame();
  take();
  // An unknown scene name is refused at once and leaves the current scene in place.
  EXPECT_FALSE(e.loadScene("Nope"));
  ASSERT_TRUE(e.loadScene("Two"));
  EXPECT_EQ(e.sceneName(), "One");  // not before the frame ends
  e.frame();
  EXPECT_EQ(e.sceneName(), "Two");
  EXPECT_NE(e.find("Keeper"), nullptr);
  EXPECT_EQ(e.find("Local"), nullptr);
  const auto log = take();
  EXPECT_NE(std::find(log.begin(), log.end(), "local.destroy"), log.end());
  // A survivor is told of the new scene like any newly made object, but gets no destroy call.
  EXPECT_NE(std::find(log.begin(), log.end(), "keep.loaded:Two"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "keep.destroy"), log.end());
}

TEST_F(Lifecycle, FindByTagNameAndChildSeesActiveObjectsOnly) {
  GameObject* a = e.createObject("Board");
  a->setTag("Map");
  GameObject* b = e.createObject("Cell", a->transform());
  b->setTag("Map");
  GameObject* deep = e.createObject("esferas", b->transform());
  EXPECT_EQ(e.findWithTag("Map"), a);
  EXPECT_EQ(e.findObjectsWithTag("Map").size(), 2u);
  // The slash path names each level from the parent down, while findDeep reaches the same
  // grandchild by its bare name.
  EXPECT_EQ(a->transform()->find("Cell/esferas"), deep->transform());
  EXPECT_EQ(a->transform()->findDeep("esferas"), deep->transform());
  // Also hides "esferas" beneath it, whose own active flag was never changed.
  b->setActive(false);
  EXPECT_EQ(e.findObjectsWithTag("Map").size(), 1u);
  EXPECT_EQ(e.find("esferas"), nullptr);
  // Child lookup by name still sees inactive children.
  EXPECT_EQ(a->transform()->find("Cell"), b->transform());
}

// Found in creation order whatever order the tags were given in; a destroyed
// object until the end of its frame; a retagged one only under its new tag.
TEST_F(Lifecycle, FindByTagKeepsCreationOrderThroughRetagsAndDestroys) {
  GameObject* a = e.createObject("A");
  GameObject* b = e.createObject("B");
  GameObject* c = e.createObject("C");
  // Tagged in the order c, a, b, with b passing through another tag first, so a list kept in
  // tagging order would not give the a, b, c expected below.
  c->setTag("Pieza");
  a->setTag("Pieza");
  b->setTag("Map");
  b->setTag("Pieza");
  using List = std::vector<GameObject*>;
  EXPECT_EQ(e.findObjectsWithTag("Pieza"), (List{a, b, c}));
  EXPECT_TRUE(e.findObjectsWithTag("Map").empty());
  EXPECT_EQ(e.findObjectsWithTag("Untagged"), List{});
  a->setTag("Untagged");
  EXPECT_EQ(e.findWithTag("Pieza"), b);
  EXPECT_EQ(e.findWithTag("Untagged"), a);
  e.destroy(b);
  EXPECT_EQ(e.findObjectsWithTag("Pieza"), (List{b, c}));
  e.frame();
  EXPECT_EQ(e.findObjectsWithTag("Pieza"), List{c});
  GameObject* d = e.createObject("D");
  d->setTag("Pieza");
  EXPECT_EQ(e.findObjectsWithTag("Pieza"), (List{c, d}));
}

TEST_F(Lifecycle, RefKnowsWhenItsObjectIsGone) {
  GameObject* g = e.createObject("G");
  Recorder* r = addRecorder(g, "g");
  // Destroying the object must clear references to its components as well, even one held through
  // the base type.
  Ref<Behaviour> rb(r);
  Ref<GameObject> rg(g);
  e.destroy(g);
  EXPECT_TRUE(rg);  // still there until the frame ends
  e.frame();
  EXPECT_FALSE(rg);
  EXPECT_FALSE(rb);
}

// A kept component answers as a fresh look-up would after its component
// goes, another comes, or the object itself is replaced.
TEST_F(Lifecycle, AKeptComponentFollowsComponentsAndObjectsComingAndGoing) {
  KeptComponent<Recorder> kept;
  GameObject* g = e.createObject("G");
  // Asked before any recorder exists, so the empty answer must not be kept once one is added.
  EXPECT_EQ(kept.of(g), nullptr);
  Recorder* first = addRecorder(g, "first");
  EXPECT_EQ(kept.of(g), first);
  e.destroy(first);
  e.frame();
  EXPECT_EQ(kept.of(g), nullptr);
  Recorder* second = addRecorder(g, "second");
  EXPECT_EQ(kept.of(g), second);
  e.destroy(g);
  e.frame();
  GameObject* h = e.createObject("H");  // may well take the freed object's place
  // The new object has no recorder. If it sits at the old address, comparing object pointers alone
  // would hand back the component that is gone.
  EXPECT_EQ(kept.of(h), nullptr);
  EXPECT_EQ(kept.of(nullptr), nullptr);
}

}  // namespace

namespace {

// A copy that removes itself at creation (a second menu manager does) never
// starts and takes no frame step.
struct SelfRemover : Behaviour {
  int starts = 0, updates = 0;
  // Asks for destruction from within its own creation step, while the scene is still being loaded.
  void awake() override { engine().destroy(gameObject()); }
  void start() override { ++starts; }
  void update() override { ++updates; }
};

TEST(LifecycleDestroy, AnObjectDestroyedAtCreationNeverStarts) {
  Engine e;
  e.registerScene("S", [](Engine& en) { en.createObject("Dup")->addComponent<SelfRemover>(); });
  e.loadSceneNow("S");
  auto* r = e.findObjectOfType<SelfRemover>();
  ASSERT_NE(r, nullptr);  // still there until the frame ends
  Ref<SelfRemover> ref(r);
  e.frame();
  EXPECT_FALSE(ref);
}

TEST(LifecycleDestroy, ADestroyedBehaviourTakesNoMoreFrameSteps) {
  Engine e;
  GameObject* g = e.createObject("G");
  // Static because a member function of a local struct cannot use the ordinary local variables
  // around it; it also outlives the destroyed counter. It is reset below in case the test is run
  // again in the same process.
  static int updates = 0;
  updates = 0;
  struct Counter : Behaviour {
    void update() override { ++updates; }
  };
  auto* c = g->addComponent<Counter>();
  e.frame();
  EXPECT_EQ(updates, 1);
  struct Killer : Behaviour {
    Component* victim = nullptr;
    void fixedUpdate() override {
      if (victim) engine().destroy(victim);
      victim = nullptr;
    }
  };
  e.createObject("K")->addComponent<Killer>()->victim = c;
  e.frame();  // the killer starts and strikes in this frame's fixed step, before the frame steps
  e.frame();
  // The count stays at the 1 of the first frame: the strike in the fixed step already stops the
  // update of that same frame, before the component is removed at its end. The object itself lives
  // on without it.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(g->getComponent<Counter>(), nullptr);
}

}  // namespace
