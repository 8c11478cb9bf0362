#pragma once
#include "engine/object.h"

namespace fontanal::engine {

class GameObject;
class Transform;
class Engine;

// Anything attached to a GameObject. A component is "live" while its object is
// active in hierarchy and the component itself is enabled.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool live() const { return live_; }

 protected:
  // Called when live flips; behaviours map it to onEnable / onDisable,
  // colliders and renderers join or leave their worlds.
  virtual void liveChanged(bool /*live*/) {}
  // Called once when the owning object first becomes active in hierarchy.
  virtual void activateFirstTime() {}
  // Called just before the component is freed.
  virtual void destroying() {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;
  bool activated_ = false;
};

}  // namespace fontanal::engine

// Defines transform() and engine() in line, once GameObject is complete.
#include "engine/game_object.h"
