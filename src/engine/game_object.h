#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace fontanal::engine {

class Engine;

// A scene object: name, tag, layer, active flag, transform and components.
class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool a);

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first over this object and its descendants.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Survives scene loads (only a root object can; its children come along).
  bool persistent() const { return persistent_; }
  // Some behaviour here asked for trigger "stays" (kept so the per-step
  // delivery need not look at components).
  bool wantsTriggerStay() const { return stayListeners_ > 0; }

 private:
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* c : transform_.children()) c->gameObject()->collectInChildren<T>(out, includeInactive);
  }
  void attach(std::unique_ptr<Component> c);
  void hierarchyChanged();
  // Recomputes activeInHierarchy for this subtree and tells components.
  void refreshActive(bool parentActive);
  void applyLive();

  friend class Transform;
  friend class Engine;
  friend class Component;
  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::uint64_t order_ = 0;  // creation order in the engine, for its tag index
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool pendingActivation_ = false;  // built inside a clone or scene build not yet finished
  int stayListeners_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Switches a referenced object on or off; nothing when the reference is empty
// or its object is gone (scene references are often left unset).
inline void setActive(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}
// Destroys the referenced object (at the end of the frame, as destroy does)
// and empties the reference; nothing when it is already empty or gone.
void destroySlot(Ref<GameObject>& slot);

// A component's object is always there: asked on every step of every
// behaviour, so in line.
inline Transform* Component::transform() const { return owner_->transform(); }
inline Engine& Component::engine() const { return owner_->engine(); }

}  // namespace fontanal::engine
