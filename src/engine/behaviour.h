#pragma once
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/operations.h"

namespace fontanal::engine {

class Collider;

// A script attached to a GameObject. The engine calls, in this order:
//   awake       once, when the object is created or cloned (or first becomes active);
//   onEnable    every time it becomes live;
//   start       once, at the beginning of the frame after it first became live;
//   fixedUpdate every fixed step, then trigger notifications;
//   update      every frame; delayed calls fall due after the frame steps;
//   lateUpdate  after delayed calls (camera work);
//   onDisable / onDestroy.
class Behaviour : public Component {
 public:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  // The defaults note that the class has no step of that kind, so the engine
  // drops it from that step's list instead of calling it every frame.
  virtual void update() { noSteps_ |= kNoUpdate; }
  virtual void fixedUpdate() { noSteps_ |= kNoFixedUpdate; }
  virtual void lateUpdate() { noSteps_ |= kNoLateUpdate; }
  virtual void onDestroy() {}
  // Trigger notifications go to every behaviour of both objects of a pair.
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  // After a scene load, to every live behaviour (including survivors).
  virtual void onSceneLoaded(const std::string& /*sceneName*/) {}

  // Operations reachable by name (delayed calls, buttons, animation events).
  virtual const OperationTable* operations() const { return nullptr; }
  // Calls an operation by name now; false when this class has none of that name.
  bool callOperation(std::string_view name, const OpArg& arg = {});

  // Delayed call of a named operation, `delay` seconds of game time from now.
  void invoke(std::string_view op, float delay);
  void cancelInvoke(std::string_view op = {});
  bool isInvoking(std::string_view op = {}) const;

  bool isActiveAndEnabled() const { return live(); }
  bool started() const { return started_; }
  bool awoken() const { return awoken_; }

 protected:
  // Set in a constructor to receive onTriggerStay (costly: delivered every fixed step).
  bool wantsTriggerStay_ = false;

 private:
  void liveChanged(bool live) override;
  void activateFirstTime() override;
  friend class Engine;
  friend class GameObject;
  enum : unsigned char { kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4 };
  unsigned char noSteps_ = 0;  // steps this class does not override (found on first call)
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace fontanal::engine
