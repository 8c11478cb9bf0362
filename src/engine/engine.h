#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/layers.h"
#include "engine/math.h"
#include "engine/preferences.h"
#include "engine/storage.h"

namespace fontanal::engine {

namespace physics {
class CollisionWorld;
struct TriggerEvent;
}  // namespace physics
namespace audio {
class AudioDevice;
}
class Collider;
class Camera;
class Engine;

// A named factory of a hierarchy (a piece, a water clone, a box).
using TemplateFactory = std::function<GameObject*(Engine&)>;
// Builds a scene's objects.
using SceneBuilder = std::function<void(Engine&)>;

// A template handle as behaviours hold it in their fields.
struct Template {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  GameObject* gameObject() const;
};

struct Time {
  double time = 0;      // game time of this frame, seconds since the first frame
  float deltaTime = 0;  // this frame's time step
  float fixedDeltaTime = 1.0f / 60.0f;
  float maxDeltaTime = 0.1f;     // windowed frame times are clamped to this
  std::uint64_t frameCount = 0;  // frames run so far (1 during the first frame)
  bool paused = false;           // minimised window: no time passes
};

// Hooks for whatever shows the game: the SDL window and GL renderer, or
// nothing when headless. The engine calls them at fixed points of a frame.
// Not the system the game runs on: that is Storage::platform (PlatformId),
// and the level-file rules keep their own copy (fontanal::Platform).
class Platform {
 public:
  virtual ~Platform() = default;
  // Feed this frame's input events; return false when the user closed the window.
  virtual bool pollEvents(Engine& engine, Input& input) = 0;
  // Draw the frame.
  virtual void render(Engine& /*engine*/) {}
  // After a scene load (e.g. to drop cached GPU data of freed objects).
  virtual void sceneLoaded(Engine& /*engine*/) {}
  virtual void openUrl(const std::string& /*url*/) {}
};

// The engine: every object, the frame loop, scenes, templates, physics,
// input, preferences and storage. One per process in the game; tests make
// their own. Game code reaches it through Engine::current().
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();

  // ---- objects
  // A new active root object (or a child of parent, local pose identity).
  GameObject* createObject(std::string name, Transform* parent = nullptr);
  // Clone of a template at a world position and Euler rotation; creation
  // steps of the clone run before this returns. Null for an unknown template.
  GameObject* instantiate(const Template& t, const Vec3& position = Vec3(0), const Vec3& eulerDeg = Vec3(0),
                          Transform* parent = nullptr);
  GameObject* instantiate(std::string_view templateName, const Vec3& position = Vec3(0), const Vec3& eulerDeg = Vec3(0),
                          Transform* parent = nullptr);
  // Takes effect at the end of the frame; children go too.
  void destroy(GameObject* go);
  void destroy(Component* c);
  void dontDestroyOnLoad(GameObject* go);

  // Active objects only, in creation order; includes objects whose destruction is pending.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (o->activeInHierarchy())
        for (auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* findObjectOfType() const {
    for (auto& o : objects_)
      if (o->activeInHierarchy())
        for (auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  std::size_t objectCount() const { return objects_.size(); }
  // Bumped when an object is made, changes its tag or turns active or inactive
  // in the hierarchy, or a component is switched on or off: a behaviour that
  // searches by tag every frame can skip the search while it stays the same.
  std::uint64_t objectsStamp() const { return objectsStamp_; }
  void noteObjectsChanged() { ++objectsStamp_; }
  // Bumped when an object is made or freed, moves to another parent, or gains
  // or loses a component: a cached walk of the hierarchy (the UI layout) holds
  // while it stays the same.
  std::uint64_t structureStamp() const { return structureStamp_; }
  void noteStructureChanged() { ++structureStamp_; }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // ---- templates
  void registerTemplate(std::string name, TemplateFactory f);
  bool hasTemplate(std::string_view name) const;
  std::vector<std::string> templateNames() const;  // registration order

  // ---- scenes
  void registerScene(std::string name, SceneBuilder b);
  bool hasScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;
  // Loads at the end of the current frame; false for an unknown scene.
  bool loadScene(std::string_view name);
  // Loads now (start-up, tests); false for an unknown scene.
  bool loadSceneNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- frames
  // Runs one frame; returns false once quit was requested or the platform
  // closed. frame(): a headless frame of the fixed step (1/60 s, or
  // fixedDeltaTime when set to something else). frame(dt): a frame that lasted
  // dt seconds by the clock (a window), clamped to 0 .. maxDeltaTime.
  enum class FrameTime { Fixed, Measured };
  bool frame() { return frame(0.0f, FrameTime::Fixed); }
  bool frame(float dt) { return frame(dt, FrameTime::Measured); }
  bool frame(float dt, FrameTime kind);
  // Runs n headless frames (stops early on quit).
  void runFrames(std::uint64_t n);
  const Time& time() const { return time_; }
  Time& timeSettings() { return time_; }

  // ---- delayed calls (used by Behaviour::invoke)
  void schedule(Behaviour* b, std::string_view op, float delay);
  void cancel(Behaviour* b, std::string_view op);
  bool scheduled(const Behaviour* b, std::string_view op) const;

  // ---- physics
  physics::CollisionWorld& collisionWorld() { return *world_; }
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& dir, float maxDistance = 1e9f,
                                    std::uint32_t mask = layers::kDefaultRaycastMask) const;
  bool checkSphere(const Vec3& c, float r, std::uint32_t mask = layers::kAll) const;
  std::vector<Collider*> overlapSphere(const Vec3& c, float r, std::uint32_t mask = layers::kAll) const;
  // Changes when any collider near the box [lo, hi] is added, removed,
  // switched on or off, moved or changed (poses synced first). While it
  // stays the same, queries inside the box keep their answers.
  std::uint64_t collisionChangeStamp(const Vec3& lo, const Vec3& hi) const;
  // Changes with any collider change anywhere (poses synced first). Asked by
  // every cascade every frame, so the nothing-moved case stays in line.
  std::uint64_t collisionChangeClock() const {
    if (!collidersSynced()) const_cast<Engine*>(this)->syncColliders();
    return *worldClock_;
  }
  // Brings every collider's pose up to date with its transform.
  void syncColliders();

  // ---- the rest of the platform
  Input& input() { return input_; }
  InputScript& inputScript() { return script_; }
  Preferences& prefs() { return *prefs_; }
  void setPreferences(std::unique_ptr<Preferences> p) { prefs_ = std::move(p); }
  Storage& storage() { return storage_; }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  void setScreenSize(int w, int h) {
    screenW_ = w;
    screenH_ = h;
  }
  void setPlatform(Platform* p) { platform_ = p; }
  // Whether any frame of this run may be drawn (false: a headless run that
  // takes no picture). What only looks, such as a particle effect, need not
  // move then; what the game reads must go on as ever.
  bool drawn() const { return drawn_; }
  void setDrawn(bool d) { drawn_ = d; }
  Platform* platform() const { return platform_; }
  void openUrl(const std::string& url);
  Camera* mainCamera() const;
  // The sound output: SDL_mixer in a window, a recorder headless.
  audio::AudioDevice& audioDevice();
  void setAudioDevice(std::unique_ptr<audio::AudioDevice> d);
  // Runs after input is gathered and before any behaviour sees it (the UI
  // takes its presses here).
  void addInputHook(std::function<void(Engine&)> hook) { inputHooks_.push_back(std::move(hook)); }

  // Internal: collider bookkeeping.
  void colliderLive(Collider* c, bool live);
  void colliderChanged(Collider* c);
  void colliderDestroyed(Collider* c);

 private:
  friend class GameObject;
  friend class Behaviour;
  struct Delayed {
    Ref<Behaviour> target;
    std::string op;
    double due;
    std::uint64_t seq;
  };

  void beginBuild();
  void endBuild();
  void registerBehaviour(Behaviour* b) {
    behaviours_.push_back(b);
    updaters_.push_back(b);
    fixedUpdaters_.push_back(b);
    lateUpdaters_.push_back(b);
    ++stepListsStamp_;
  }
  // Where in a step list the stepping behaviours stood when nothing had
  // changed since (no component's live flag, no start, no destruction asked
  // for, no step list): most behaviours of a board lie on inactive objects,
  // and a pass needs to look at the stepping ones only.
  struct LiveSteps {
    std::vector<std::uint32_t> at;
    std::uint64_t stamp = ~std::uint64_t{0};
  };
  void noteLiveChanged() { ++stepListsStamp_; }
  // Calls one kind of step on a step list, in order, then drops the
  // behaviours found to have none of that kind.
  template <class Step>
  void runSteps(std::vector<Behaviour*>& list, LiveSteps& live, unsigned char noStep, Step step);
  void forgetBehaviours(const std::function<bool(Behaviour*)>& gone);
  void queueStart(Behaviour* b);
  void runStarts();
  void fixedStep();
  void deliverTriggers();
  void runDelayed();
  void flushDestroyed();
  void freeSubtree(GameObject* go);
  // The tag index: every object with a tag other than "Untagged" (which
  // most objects keep, and a scan answers), by tag, in creation order.
  friend class GameObject;
  void retagged(GameObject* go, const std::string& before);
  void dropFreedFromTags();
  void doLoadScene(const std::string& name);

  static Engine* current_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::uint64_t nextOrder_ = 0;
  std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
  std::vector<Behaviour*> behaviours_;
  // The behaviours in registration order that may have each kind of step:
  // subsequences of behaviours_, so steps run in the same order.
  std::vector<Behaviour*> updaters_, fixedUpdaters_, lateUpdaters_;
  LiveSteps liveUpdaters_, liveFixedUpdaters_, liveLateUpdaters_;
  std::uint64_t stepListsStamp_ = 0;
  // Reused every fixed step by deliverTriggers.
  std::vector<physics::TriggerEvent> triggerEvents_;
  // The pairs that get trigger stays, worked out again only when the pair
  // list or the objects asking for stays change.
  std::vector<std::pair<Collider*, Collider*>> stayPairs_;
  std::uint64_t stayPairsVersion_ = ~std::uint64_t{0};
  std::uint64_t stayListenersStamp_ = 0, stayPairsListeners_ = ~std::uint64_t{0};
  std::vector<Behaviour*> startQueue_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> destroyComponents_;
  std::vector<std::vector<GameObject*>> builds_;
  std::vector<Delayed> delayed_;
  std::uint64_t delayedSeq_ = 0;

  std::vector<std::pair<std::string, TemplateFactory>> templates_;
  std::map<std::string, std::size_t, std::less<>> templateIndex_;
  std::vector<std::pair<std::string, SceneBuilder>> scenes_;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;
  bool quitRequested_ = false;

  Time time_;
  double fixedAccumulator_ = 0;
  std::unique_ptr<physics::CollisionWorld> world_;
  // Every collider in the world in the order they joined (null: a hole left by
  // one removed), and their world ids, rising.
  std::vector<Collider*> colliders_;
  const std::uint64_t* worldClock_ = nullptr;  // the collision world's change clock
  // Nothing moved anywhere and no collider came or went since the last sync.
  bool collidersSynced() const {
    return Transform::globalStamp() == lastSync_ && syncedCount_ == colliders_.size() - colliderHoles_;
  }
  std::vector<std::uint32_t> colliderIds_;
  std::size_t colliderHoles_ = 0;
  std::uint64_t lastSync_ = 0;
  std::size_t syncedCount_ = 0;
  std::uint64_t objectsStamp_ = 0;
  std::uint64_t structureStamp_ = 0;
  // mainCamera's last answer and the stamps it holds for.
  mutable Camera* mainCamera_ = nullptr;
  mutable std::uint64_t mainCameraObjects_ = ~std::uint64_t{0}, mainCameraStructure_ = 0;
  Input input_;
  InputScript script_;
  std::unique_ptr<Preferences> prefs_;
  Storage storage_;
  Platform* platform_ = nullptr;
  std::unique_ptr<audio::AudioDevice> audio_;
  std::vector<std::function<void(Engine&)>> inputHooks_;
  int screenW_ = 1280, screenH_ = 720;
  bool inFrame_ = false;
  bool drawn_ = true;
};

// A component of an object found once and kept while the object stays the
// same and no component came or went anywhere (the engine's structure
// stamp): for behaviours that reach one on another object every frame.
template <class T>
class KeptComponent {
 public:
  T* of(GameObject* go) {
    if (!go) return nullptr;
    const std::uint64_t s = go->engine().structureStamp();
    if (go != object_ || s != stamp_) {
      object_ = go;
      stamp_ = s;
      found_ = go->getComponent<T>();
    }
    return found_;
  }

 private:
  GameObject* object_ = nullptr;
  std::uint64_t stamp_ = 0;
  T* found_ = nullptr;
};

// Short hands for game code.
inline Engine& engine() { return Engine::current(); }

}  // namespace fontanal::engine
