/*
 * Owns the game objects and runs the frame: input, starts, fixed steps, updates, delayed calls,
 * late updates, rendering, then destruction and scene changes. Objects are made inside builds, so
 * their hooks run only once the whole tree stands. Destruction is asked for at once but carried
 * out by flushDestroyed, which keeps pointers valid during the steps. Change stamps tell the
 * cached step lists, stay pairs and main camera when to be rebuilt. Colliders are mirrored into
 * the collision world, and their poses are synced before triggers or queries read it.
 */
#include "engine/engine.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "engine/audio/audio_device.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/physics/collision_world.h"

namespace fontanal::engine {

Engine* Engine::current_ = nullptr;

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// The newest engine becomes the current one.
Engine::Engine() : world_(std::make_unique<physics::CollisionWorld>()), prefs_(std::make_unique<Preferences>()) {
  worldClock_ = &world_->changeClockPlace();
  storage_.setResourceRoots(Storage::defaultResourceRoots());
  current_ = this;
}

Engine::~Engine() {
  // Free everything while the engine still exists: components call back into it.
  std::vector<GameObject*> roots;
  // Only roots are gathered, because freeSubtree walks down to the children itself.
  for (auto& o : objects_)
    if (!o->transform()->parent()) roots.push_back(o.get());
  for (GameObject* r : roots) freeSubtree(r);
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyRequested_; });
  tagged_.clear();
  if (current_ == this) current_ = nullptr;
}

Engine& Engine::current() {
  if (!current_) throw std::logic_error("no engine");
  return *current_;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* go = objects_.back().get();
  go->order_ = nextOrder_++;
  ++objectsStamp_;
  ++structureStamp_;
  // Inside a build the object is held back and noted in the innermost list; endBuild activates it.
  // Outside a build nothing is held back.
  if (!builds_.empty()) {
    go->pendingActivation_ = true;
    builds_.back().push_back(go);
  }
  if (parent) go->transform()->setParent(parent, false);
  return go;
}

// Builds nest: a template that instantiates another gets a second list, and each endBuild closes
// the latest one.
void Engine::beginBuild() { builds_.emplace_back(); }

void Engine::endBuild() {
  // The list is taken off the stack before any hook runs, so objects that an awake creates do not
  // join a build that is already closing.
  std::vector<GameObject*> built = std::move(builds_.back());
  builds_.pop_back();
  // All flags are cleared before the first applyLive, so a hook that reaches another object of the
  // same build does not find it still held back.
  for (GameObject* g : built) g->pendingActivation_ = false;
  // Creation steps in creation order, each object's components in order.
  for (GameObject* g : built)
    if (!g->destroyRequested_ && g->activeInHierarchy_) g->applyLive();
}

GameObject* Engine::instantiate(const Template& t, const Vec3& position, const Vec3& eulerDeg, Transform* parent) {
  return instantiate(std::string_view(t.name), position, eulerDeg, parent);
}

// Runs the template's factory as one build. Position and rotation are set before endBuild, so
// awake already sees the object where it was asked for. An unknown name gives null.
GameObject* Engine::instantiate(std::string_view name, const Vec3& position, const Vec3& eulerDeg, Transform* parent) {
  auto it = templateIndex_.find(name);
  if (it == templateIndex_.end()) {
    std::cerr << "engine: no template '" << name << "'\n";
    return nullptr;
  }
  beginBuild();
  GameObject* root = nullptr;
  try {
    root = templates_[it->second].second(*this);
  } catch (...) {
    // The build must be closed on failure too; otherwise every later object would land in the
    // stale list and never be activated.
    endBuild();
    throw;
  }
  if (root) {
    root->transform()->setPosition(position);
    root->transform()->setRotation(eulerToQuat(eulerDeg));
    if (parent) root->transform()->setParent(parent, true);
  }
  endBuild();
  return root;
}

// Marks the whole subtree now but queues only its top, since freeSubtree takes the descendants
// with it. Marked objects take no further frame steps, while their memory stays until
// flushDestroyed.
void Engine::destroy(GameObject* go) {
  if (!go || go->destroyRequested_) return;
  struct Walk {
    static void mark(GameObject* g) {
      g->destroyRequested_ = true;
      for (Transform* c : g->transform()->children()) mark(c->gameObject());
    }
  };
  Walk::mark(go);
  // Invalidates the cached places in runSteps, so a pass already under way notices the marks.
  ++stepListsStamp_;
  destroyQueue_.push_back(go);
}

void Engine::destroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  ++stepListsStamp_;
  destroyComponents_.push_back(c);
}

void Engine::dontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  go->transform()->setParent(nullptr, true);
  go->persistent_ = true;
}

// Scans in creation order and returns the first active match. An object marked for destruction is
// still found until the flush.
GameObject* Engine::find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

namespace {
constexpr std::string_view kUntagged = "Untagged";
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  // Untagged objects are not kept in the index, so asking for them falls through to the full scan
  // below.
  if (tag != kUntagged) {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    for (GameObject* o : it->second)
      if (o->activeInHierarchy_) return o;
    return nullptr;
  }
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::findObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (tag != kUntagged) {
    auto it = tagged_.find(tag);
    if (it != tagged_.end())
      for (GameObject* o : it->second)
        if (o->activeInHierarchy_) out.push_back(o);
    return out;
  }
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// Moves an object between tag lists. tag_ must already hold the new tag, and the object must be
// listed under the old one unless that was the untagged name, because neither lookup is checked.
void Engine::retagged(GameObject* go, const std::string& before) {
  if (before != kUntagged) {
    auto it = tagged_.find(before);
    auto& list = it->second;
    list.erase(std::find(list.begin(), list.end(), go));
    // Empty lists are removed, so a tag in the index has at least one object.
    if (list.empty()) tagged_.erase(it);
  }
  if (go->tag_ == kUntagged) return;
  auto& list = tagged_.try_emplace(go->tag_).first->second;
  // Kept in creation order, as a scan of every object would find them.
  list.insert(std::upper_bound(list.begin(), list.end(), go->order_,
                               [](std::uint64_t o, const GameObject* g) { return o < g->order_; }),
              go);
}

// An object leaves the index when it leaves the object list, not before: a
// destroyed one is found until the end of its frame.
void Engine::dropFreedFromTags() {
  for (auto it = tagged_.begin(); it != tagged_.end();) {
    // Reads the objects themselves, so it has to run before objects_ lets go of them.
    std::erase_if(it->second, [](const GameObject* g) { return g->life_ == nullptr; });
    it = it->second.empty() ? tagged_.erase(it) : std::next(it);
  }
}

// Runs the closing hooks of an object and its descendants and clears their life_, but frees no
// memory: the caller erases the objects from objects_ afterwards.
void Engine::freeSubtree(GameObject* go) {
  // Children first out of the way of their parent's hooks? No: a parent's
  // onDestroy may still look at its children, so tell the whole subtree, then free.
  std::vector<GameObject*> all;
  struct Walk {
    static void collect(GameObject* g, std::vector<GameObject*>& out) {
      out.push_back(g);
      for (Transform* c : g->transform()->children()) collect(c->gameObject(), out);
    }
  };
  Walk::collect(go, all);
  ++structureStamp_;
  ++stepListsStamp_;
  // First pass: everything goes off before any onDestroy runs, so those hooks find the whole
  // subtree already disabled.
  for (GameObject* g : all) {
    g->destroyRequested_ = true;
    for (auto& c : g->components_) {
      if (c->live_) {
        // Cleared before the hook, so live() is already false inside onDisable.
        c->live_ = false;  // the step lists were marked changed above
        c->liveChanged(false);
      }
    }
  }
  for (GameObject* g : all)
    for (auto& c : g->components_) {
      // A behaviour that never woke gets no onDestroy, which keeps the two hooks paired.
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->onDestroy();
      c->destroying();
      c->destroyRequested_ = true;
      c->life_.reset();
    }
  // A surviving parent must drop its pointer to the freed top. Links inside the subtree can stay,
  // as both ends go together.
  if (Transform* p = go->transform()->parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go->transform()), sib.end());
    go->transform()->parent_ = nullptr;
  }
  for (GameObject* g : all) g->life_.reset();
}

// Removes behaviours from all the step lists. Erasing shifts places, so the stamp must rise or the
// cached indices would point at the wrong entries.
void Engine::forgetBehaviours(const std::function<bool(Behaviour*)>& gone) {
  ++stepListsStamp_;
  std::erase_if(behaviours_, gone);
  std::erase_if(updaters_, gone);
  std::erase_if(fixedUpdaters_, gone);
  std::erase_if(lateUpdaters_, gone);
}

// Carries out the queued destructions, single components first and then whole objects. Until the
// erasures at the end, freed objects still sit in objects_, so pointers to them can be read and
// tested for a null life_.
void Engine::flushDestroyed() {
  bool any = false;
  // Component removals first.
  while (!destroyComponents_.empty()) {
    // The queue is moved out because the hooks below may ask for more destruction; the outer loop
    // then takes those requests in another round.
    auto list = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (Component* c : list) {
      GameObject* g = c->owner_;
      if (!g || g->destroyRequested_) continue;  // goes with its object
      if (c->live_) {
        c->live_ = false;
        noteLiveChanged();
        c->liveChanged(false);
      }
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->awoken_) b->onDestroy();
        // Keeps the object's count of stay listeners right; the stamp makes deliverTriggers
        // rebuild its pairs.
        if (b->wantsTriggerStay_) {
          --g->stayListeners_;
          ++stayListenersStamp_;
        }
      }
      c->destroying();
      c->life_.reset();
      ++structureStamp_;
      // The raw pointers in the step and start lists must go first: erasing from components_ below
      // frees the component.
      forgetBehaviours([c](Behaviour* b) { return b == c; });
      std::erase_if(startQueue_, [c](Behaviour* b) { return b == c; });
      std::erase_if(g->components_, [c](const std::unique_ptr<Component>& u) { return u.get() == c; });
    }
  }
  // Hooks of destroyed objects may destroy more: loop until quiet.
  while (!destroyQueue_.empty()) {
    auto list = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* g : list) {
      // Happens when both a child and its parent were destroyed in one frame and the parent was
      // freed first.
      if (!g->life_) continue;  // already freed as part of an ancestor
      freeSubtree(g);
      any = true;
    }
  }
  // Component removals have already cleaned up after themselves, so with no object freed there is
  // nothing left to drop.
  if (!any) return;
  // These lists and the tag index are cleared before objects_, because their tests read life_ from
  // memory that the last line releases.
  forgetBehaviours([](Behaviour* b) { return b->life_ == nullptr; });
  std::erase_if(startQueue_, [](Behaviour* b) { return b->life_ == nullptr; });
  dropFreedFromTags();
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->life_ == nullptr; });
}

// ---------------------------------------------------------------- templates and scenes

void Engine::registerTemplate(std::string name, TemplateFactory f) {
  // Registering a known name replaces its factory in place, so the stored index stays right.
  if (auto it = templateIndex_.find(name); it != templateIndex_.end()) {
    templates_[it->second].second = std::move(f);
    return;
  }
  // The index gets a copy of the name before it is moved away, and the size before the append is
  // the new entry's place: the third template gets 2.
  templateIndex_.emplace(name, templates_.size());
  templates_.emplace_back(std::move(name), std::move(f));
}

bool Engine::hasTemplate(std::string_view name) const { return templateIndex_.find(name) != templateIndex_.end(); }

std::vector<std::string> Engine::templateNames() const {
  std::vector<std::string> out;
  for (auto& t : templates_) out.push_back(t.first);
  return out;
}

void Engine::registerScene(std::string name, SceneBuilder b) {
  for (auto& s : scenes_)
    if (s.first == name) {
      s.second = std::move(b);
      return;
    }
  scenes_.emplace_back(std::move(name), std::move(b));
}

bool Engine::hasScene(std::string_view name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.first == name; });
}

std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> out;
  for (auto& s : scenes_) out.push_back(s.first);
  return out;
}

// Only notes the request; frame() loads the scene at its end. A second request in the same frame
// replaces the first.
bool Engine::loadScene(std::string_view name) {
  if (!hasScene(name)) {
    std::cerr << "engine: no scene '" << name << "'\n";
    return false;
  }
  pendingScene_ = std::string(name);
  return true;
}

// Loads before returning, so pointers the caller holds to objects that are not persistent are dead
// afterwards.
bool Engine::loadSceneNow(std::string_view name) {
  if (!hasScene(name)) {
    std::cerr << "engine: no scene '" << name << "'\n";
    return false;
  }
  flushDestroyed();
  doLoadScene(std::string(name));
  return true;
}

// Replaces the current scene. Only roots are tested for persistence, so a child survives or goes
// with its root.
void Engine::doLoadScene(const std::string& name) {
  // Everything that does not survive goes now, with its hooks.
  for (auto& o : objects_)
    if (!o->transform()->parent() && !o->persistent_ && o->life_) destroy(o.get());
  flushDestroyed();
  // Drops the delayed calls of freed behaviours; those of survivors stay scheduled.
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return !d.target; }),
                 delayed_.end());
  sceneName_ = name;
  // Runs from a copy, so the builder may register scenes without disturbing the function being
  // executed.
  SceneBuilder builder;
  for (auto& s : scenes_)
    if (s.first == name) builder = s.second;
  beginBuild();
  try {
    builder(*this);
  } catch (...) {
    endBuild();
    throw;
  }
  endBuild();
  // The scene-loaded notification, to every live behaviour.
  const std::size_t n = behaviours_.size();
  // The count is fixed beforehand, so behaviours added by a handler are not notified, and the
  // second test covers a list that shrinks meanwhile.
  for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b->live() && !b->destroyRequested()) b->onSceneLoaded(name);
  }
  if (platform_) platform_->sceneLoaded(*this);
}

// ---------------------------------------------------------------- frame loop

namespace {
// A behaviour takes frame steps once started, while live, and not after its
// own or its object's destruction was asked for.
bool stepping(const Behaviour* b) {
  return b->started() && b->live() && !b->destroyRequested() && !b->gameObject()->destroyRequested();
}
}  // namespace

// The two flags keep a behaviour from being queued twice or started again after being switched off
// and on.
void Engine::queueStart(Behaviour* b) {
  if (b->startQueued_ || b->started_) return;
  b->startQueued_ = true;
  startQueue_.push_back(b);
}

void Engine::runStarts() {
  // Behaviours that become live during these start steps wait for the next frame.
  std::vector<Behaviour*> list;
  list.swap(startQueue_);
  for (Behaviour* b : list) {
    // Cleared before the checks, so a behaviour skipped for being off can be queued again when it
    // comes back on.
    b->startQueued_ = false;
    if (b->started_ || !b->life_ || b->destroyRequested() || b->gameObject()->destroyRequested()) continue;
    if (!b->live()) continue;  // starts when it is next enabled
    // Set before the call, so switching itself off and on inside start() does not queue a second
    // start.
    b->started_ = true;
    ++stepListsStamp_;
    b->start();
  }
}

// Behaviours registered during the pass wait for the next one, as they would
// in a pass over all behaviours (they have not started yet anyway).
template <class Step>
void Engine::runSteps(std::vector<Behaviour*>& list, LiveSteps& live, unsigned char noStep, Step step) {
  // The cache holds the places of the stepping behaviours and is rebuilt only when the stamp has
  // moved. For a list A, B, C with B off it holds 0 and 2. If A's step destroys C, the stamp
  // changes, the first loop ends with next at 1, and the second loop tests B and C afresh and
  // skips both.
  if (live.stamp != stepListsStamp_) {
    live.at.clear();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (stepping(list[i])) live.at.push_back(static_cast<std::uint32_t>(i));
    live.stamp = stepListsStamp_;
  }
  bool drop = false;
  const std::size_t n = list.size();
  std::size_t next = 0;  // the first place in the list not yet looked at
  // The places of the stepping ones while no step changes which step; from
  // the first step that does, every place left, as the list stands then.
  for (std::size_t k = 0; k < live.at.size() && live.stamp == stepListsStamp_; ++k) {
    const std::size_t i = live.at[k];
    next = i + 1;
    Behaviour* b = list[i];
    step(b);
    drop |= (b->noSteps_ & noStep) != 0;
  }
  if (live.stamp != stepListsStamp_) {
    for (std::size_t i = next; i < n && i < list.size(); ++i) {
      Behaviour* b = list[i];
      if (!stepping(b)) continue;
      step(b);
      drop |= (b->noSteps_ & noStep) != 0;
    }
  }
  // The default step bodies set their flag when first called, so a class without its own step is
  // called once and then leaves the list.
  if (drop) {
    std::erase_if(list, [noStep](Behaviour* b) { return (b->noSteps_ & noStep) != 0; });
    // The erasure moved the places, so the cache has to be rebuilt.
    ++stepListsStamp_;
  }
}

// Runs one whole frame and returns false once the game should stop. With FrameTime::Fixed the dt
// argument is ignored and exactly one fixed step runs; otherwise dt is limited to between 0 and
// maxDeltaTime.
bool Engine::frame(float dt, FrameTime kind) {
  if (quitRequested_) return false;
  inFrame_ = true;
  const bool headless = kind == FrameTime::Fixed;
  double step = headless ? 1.0 / 60.0 : static_cast<double>(std::clamp(dt, 0.0f, time_.maxDeltaTime));
  // The double 1/60 is kept while fixedDeltaTime is merely its float form, so time_.time does not
  // gather the float's rounding error frame after frame.
  if (headless && time_.fixedDeltaTime != 1.0f / 60.0f) step = time_.fixedDeltaTime;
  // Pausing stops game time, not frames: input, updates and rendering go on with a deltaTime of
  // zero.
  if (time_.paused) step = 0;
  dt = static_cast<float>(step);
  time_.frameCount++;
  time_.deltaTime = dt;
  time_.time += step;

  // Scripted input is fed first and platform events after it, both before endFeed; the hooks then
  // see the finished input.
  input_.beginFrame();
  script_.feed(time_.frameCount, input_);
  bool open = true;
  // A close request does not cut the frame short. It is remembered and takes effect at the end.
  if (platform_) open = platform_->pollEvents(*this, input_);
  input_.endFeed();
  for (auto& h : inputHooks_) h(*this);

  // (1) start steps
  runStarts();
  // (2) fixed steps
  if (headless) {
    fixedStep();
  } else if (dt > 0) {
    fixedAccumulator_ += dt;
    int steps = 0;
    // With a fixedDeltaTime of 0.02, an accumulated 0.05 runs two steps and carries about 0.01 to
    // the next frame. The small slack keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < 5) {
      fixedStep();
      fixedAccumulator_ -= time_.fixedDeltaTime;
      ++steps;
    }
    // After five steps the remaining time is thrown away, so a slow frame does not leave a growing
    // debt of steps for later ones.
    if (steps == 5) fixedAccumulator_ = 0;
  }
  // (3) frame steps
  runSteps(updaters_, liveUpdaters_, Behaviour::kNoUpdate, [](Behaviour* b) { b->update(); });
  // (4) delayed calls that fell due
  runDelayed();
  // (5) late work (camera)
  runSteps(lateUpdaters_, liveLateUpdaters_, Behaviour::kNoLateUpdate, [](Behaviour* b) { b->lateUpdate(); });
  if (audio_) audio_->update(dt);
  // (6) render
  if (platform_) platform_->render(*this);
  // (7) destruction, then a pending scene load
  flushDestroyed();
  // The request is taken out before loading, so a loadScene called by a hook during the load stays
  // pending for the next frame.
  if (pendingScene_) {
    std::string s = std::move(*pendingScene_);
    pendingScene_.reset();
    doLoadScene(s);
  }
  inFrame_ = false;
  if (!open) quitRequested_ = true;
  return !quitRequested_;
}

void Engine::runFrames(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i)
    if (!frame()) break;
}

// The order matters: fixedUpdate moves objects, the sync sends their new poses, and only then are
// triggers worked out.
void Engine::fixedStep() {
  runSteps(fixedUpdaters_, liveFixedUpdaters_, Behaviour::kNoFixedUpdate, [](Behaviour* b) { b->fixedUpdate(); });
  syncColliders();
  deliverTriggers();
}

// ---------------------------------------------------------------- delayed calls

void Engine::schedule(Behaviour* b, std::string_view op, float delay) {
  if (!b) return;
  // A negative delay counts as zero. Due times are in game time, so they stand still while paused.
  // A zero delay asked for in update runs later in the same frame; one asked for in lateUpdate
  // waits for the next.
  delayed_.push_back({Ref<Behaviour>(b), std::string(op), time_.time + std::max(0.0f, delay), ++delayedSeq_});
}

void Engine::cancel(Behaviour* b, std::string_view op) {
  // An empty name matches every call of the behaviour; scheduled() follows the same rule.
  std::erase_if(delayed_, [&](const Delayed& d) { return d.target == b && (op.empty() || d.op == op); });
}

bool Engine::scheduled(const Behaviour* b, std::string_view op) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [&](const Delayed& d) { return d.target.get() == b && (op.empty() || d.op == op); });
}

void Engine::runDelayed() {
  if (delayed_.empty()) return;
  // The slack lets a call run in its intended frame although summed frame times are rounded.
  const double now = time_.time + 1e-7;
  // Calls scheduled while these run wait at least until the next frame.
  std::vector<Delayed> due;
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  // Calls run by due time, and those due together in the order they were scheduled.
  std::sort(due.begin(), due.end(),
            [](const Delayed& a, const Delayed& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& d : due) {
    Behaviour* b = d.target.get();
    // A destroyed object's calls are dropped; an inactive one's still run.
    if (!b || b->destroyRequested() || (b->gameObject() && b->gameObject()->destroyRequested())) continue;
    b->callOperation(d.op);
  }
}

// ---------------------------------------------------------------- physics

namespace {
physics::ColliderDesc descOf(const Collider& c) {
  physics::ColliderDesc d;
  d.center = c.center();
  d.isTrigger = c.isTrigger();
  d.layer = c.gameObject()->layer();
  // The collider's own address travels as the user value, and colliderOf turns it back. It holds
  // good because colliderDestroyed removes the entry before the collider is freed.
  d.user = reinterpret_cast<std::uint64_t>(&c);
  if (c.isSphere()) {
    d.kind = physics::ShapeKind::Sphere;
    d.radius = static_cast<const SphereCollider&>(c).radius();
  } else {
    // Anything that is not a sphere is cast to a box, so a new shape needs its own branch here.
    d.kind = physics::ShapeKind::Box;
    d.size = static_cast<const BoxCollider&>(c).size();
  }
  return d;
}
physics::Pose poseOf(const Collider& c) {
  const Transform* t = c.transform();
  return physics::Pose{t->position(), t->rotation(), t->lossyScale()};
}
}  // namespace

// The first switch-on adds the collider to the world. Switching off only disables that entry, and
// the id is kept until the collider is destroyed.
void Engine::colliderLive(Collider* c, bool live) {
  if (live) {
    if (c->id_ == 0) {
      c->id_ = world_->add(descOf(*c), poseOf(*c), true);
      colliders_.push_back(c);
      colliderIds_.push_back(c->id_);
    } else {
      // Shape and pose are both sent again, because changes made while the collider was off were
      // not passed on.
      world_->setDesc(c->id_, descOf(*c));
      world_->setPose(c->id_, poseOf(*c));
      world_->setEnabled(c->id_, true);
    }
    c->syncedStamp = c->transform()->changeStamp();
  } else if (c->id_ != 0) {
    world_->setEnabled(c->id_, false);
  }
}

void Engine::colliderChanged(Collider* c) {
  if (c->id_ != 0) world_->setDesc(c->id_, descOf(*c));
}

void Engine::colliderDestroyed(Collider* c) {
  if (c->id_ != 0) {
    world_->remove(c->id_);
    // Ids rise in the order colliders join, so the list is sorted by id: find
    // the slot by halving and leave a hole, closed up all at once when holes
    // are half the list. A scene of thousands of colliders unloads in linear
    // time, and the sync keeps its order.
    const auto it = std::lower_bound(colliderIds_.begin(), colliderIds_.end(), c->id_);
    if (it != colliderIds_.end() && *it == c->id_) {
      // Only the pointer becomes a hole; the id stays in colliderIds_, which keeps that list
      // sorted for the search.
      colliders_[static_cast<std::size_t>(it - colliderIds_.begin())] = nullptr;
      ++colliderHoles_;
    }
    c->id_ = 0;
    // With 8 entries, four holes are left alone and the fifth closes the list up to 3. Survivors
    // keep their order, so the ids stay sorted.
    if (colliderHoles_ * 2 > colliders_.size()) {
      std::size_t n = 0;
      for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]) {
          colliders_[n] = colliders_[i];
          colliderIds_[n] = colliderIds_[i];
          ++n;
        }
      colliders_.resize(n);
      colliderIds_.resize(n);
      colliderHoles_ = 0;
    }
  }
}

void Engine::syncColliders() {
  // Nothing moved anywhere since the last sync: nothing to send.
  if (collidersSynced()) return;
  lastSync_ = Transform::globalStamp();
  syncedCount_ = colliders_.size() - colliderHoles_;
  for (Collider* c : colliders_) {
    // Colliders that are off are passed over; colliderLive sends their pose when they return.
    if (!c || !c->live()) continue;
    const Transform* t = c->transform();
    const std::uint64_t s = t->changeStamp();
    if (s != c->syncedStamp) {
      // One rigid change since the last sync: it carried every collider
      // stamped with it along with this one (see Transform::lastChangeRigid).
      const bool rigid = t->lastChangeRigid() && t->previousStamp() == c->syncedStamp;
      world_->setPose(c->id_, poseOf(*c), rigid ? s : 0);
      c->syncedStamp = s;
    }
  }
}

namespace {
Collider* colliderOf(const physics::CollisionWorld& w, physics::ColliderId id) {
  return reinterpret_cast<Collider*>(w.desc(id).user);
}

template <class F>
void toBehaviours(Collider* self, F&& f) {
  GameObject* g = self->gameObject();
  // Index loop: a handler may add components.
  for (std::size_t i = 0; i < g->components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(g->components()[i].get());
    // A behaviour that has not woken, or is marked for destruction, gets no notifications. One
    // that is merely disabled still does.
    if (b && b->awoken() && !b->destroyRequested()) f(*b);
  }
}
}  // namespace

// Steps the collision world, then tells the behaviours on both sides of each pair: enters and
// exits in event order first, stays after them.
void Engine::deliverTriggers() {
  std::vector<physics::TriggerEvent>& events = triggerEvents_;
  world_->step(events);
  // Hold both sides by handle: a handler may destroy or deactivate either.
  struct Pending {
    physics::TriggerEvent::Kind kind;
    Ref<Collider> a, b;
  };
  std::vector<Pending> list;
  list.reserve(events.size());
  // Ids are resolved to handles before the first handler runs, since a handler may remove an entry
  // from the world.
  for (auto& e : events) list.push_back({e.kind, colliderOf(*world_, e.a), colliderOf(*world_, e.b)});
  for (auto& p : list) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) continue;
    if (p.kind == physics::TriggerEvent::Entered) {
      toBehaviours(a, [&](Behaviour& x) {
        // The handle is tested again for each behaviour, because an earlier handler may have ended
        // the other collider.
        if (p.b) x.onTriggerEnter(*p.b);
      });
      toBehaviours(b, [&](Behaviour& x) {
        if (p.a) x.onTriggerEnter(*p.a);
      });
    } else {
      toBehaviours(a, [&](Behaviour& x) {
        if (p.b) x.onTriggerExit(*p.b);
      });
      toBehaviours(b, [&](Behaviour& x) {
        if (p.a) x.onTriggerExit(*p.a);
      });
    }
  }
  // Stays only for objects that asked for them.
  if (world_->pairsVersion() != stayPairsVersion_ || stayListenersStamp_ != stayPairsListeners_) {
    // The pair list is rebuilt only when the world's pairs or the set of stay listeners changed. A
    // pair is kept if either side listens; the delivery below picks out the behaviours that asked.
    stayPairs_.clear();
    world_->forEachPairUser([&](std::uint64_t ua, std::uint64_t ub) {
      Collider* a = reinterpret_cast<Collider*>(ua);
      Collider* b = reinterpret_cast<Collider*>(ub);
      if (a->gameObject()->wantsTriggerStay() || b->gameObject()->wantsTriggerStay()) stayPairs_.emplace_back(a, b);
    });
    stayPairsVersion_ = world_->pairsVersion();
    stayPairsListeners_ = stayListenersStamp_;
  }
  if (stayPairs_.empty()) return;
  // stayPairs_ holds raw pointers, so handles are made for this pass in case a handler frees a
  // collider.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> stays;
  stays.reserve(stayPairs_.size());
  for (auto& [a, b] : stayPairs_) stays.emplace_back(a, b);
  for (auto& [ra, rb] : stays) {
    // An earlier handler may have switched off or ended either side, and such a pair gets no more
    // stays.
    if (!ra || !rb || !ra->live() || !rb->live()) continue;
    toBehaviours(ra.get(), [&](Behaviour& x) {
      if (x.wantsTriggerStay_ && rb) x.onTriggerStay(*rb);
    });
    toBehaviours(rb.get(), [&](Behaviour& x) {
      if (x.wantsTriggerStay_ && ra) x.onTriggerStay(*ra);
    });
  }
}

std::optional<RaycastHit> Engine::raycast(const Vec3& origin, const Vec3& dir, float maxDistance,
                                          std::uint32_t mask) const {
  // Syncs first, so the ray meets objects where they are now and not where the last fixed step
  // left them. The other queries do the same.
  const_cast<Engine*>(this)->syncColliders();
  auto h = world_->raycast(origin, dir, maxDistance, mask);
  if (!h) return std::nullopt;
  return RaycastHit{colliderOf(*world_, h->id), h->point, h->normal, h->distance};
}

bool Engine::checkSphere(const Vec3& c, float r, std::uint32_t mask) const {
  const_cast<Engine*>(this)->syncColliders();
  return world_->checkSphere(c, r, mask);
}

std::uint64_t Engine::collisionChangeStamp(const Vec3& lo, const Vec3& hi) const {
  const_cast<Engine*>(this)->syncColliders();
  return world_->changeStamp(physics::Aabb{lo, hi});
}

std::vector<Collider*> Engine::overlapSphere(const Vec3& c, float r, std::uint32_t mask) const {
  const_cast<Engine*>(this)->syncColliders();
  std::vector<physics::ColliderId> ids;
  world_->overlapSphere(c, r, mask, ids);
  std::vector<Collider*> out;
  out.reserve(ids.size());
  for (auto id : ids) out.push_back(colliderOf(*world_, id));
  return out;
}

// ---------------------------------------------------------------- platform

void Engine::openUrl(const std::string& url) {
  if (platform_) platform_->openUrl(url);
}

audio::AudioDevice& Engine::audioDevice() {
  // Without a device set, a null device is made on first use, so callers need no check.
  if (!audio_) audio_ = audio::makeNullDevice();
  return *audio_;
}

// The previous device is destroyed here, so references got from audioDevice() earlier must not be
// used again.
void Engine::setAudioDevice(std::unique_ptr<audio::AudioDevice> d) { audio_ = std::move(d); }

// Returns the first live camera whose object is tagged MainCamera, else the first live camera on
// an active object in list order, else null. The answer is cached, null included, until one of the
// two stamps moves.
Camera* Engine::mainCamera() const {
  // Which camera it is changes only with objects made, freed, switched on or
  // off or retagged, and components added, removed or switched.
  if (mainCameraObjects_ == objectsStamp_ && mainCameraStructure_ == structureStamp_) return mainCamera_;
  Camera* found = nullptr;
  for (auto& o : objects_) {
    if (!o->activeInHierarchy_) continue;
    if (auto* c = o->getComponent<Camera>(); c && c->live()) {
      if (o->tag_ == "MainCamera") {
        found = c;
        break;
      }
      if (!found) found = c;
    }
  }
  mainCamera_ = found;
  mainCameraObjects_ = objectsStamp_;
  mainCameraStructure_ = structureStamp_;
  return found;
}

}  // namespace fontanal::engine
