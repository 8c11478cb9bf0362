/*
 * Keeps an object's active state, tag, layer and component list in step with the engine's caches
 * and step lists. Changes to the active flag or the parent run through refreshActive, which
 * settles the flags of the subtree before applyLive wakes or silences components. Attaching a
 * component ends in the same applyLive, unless activation is pending.
 */
#include "engine/game_object.h"

#include <utility>

#include "engine/behaviour.h"
#include "engine/collider.h"
#include "engine/engine.h"

namespace fontanal::engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  // Colliders that are not live are skipped.
  for (auto& c : components_)
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->live()) engine_->colliderChanged(col);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  engine_->noteStructureChanged();
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    engine_->registerBehaviour(b);
    if (b->wantsTriggerStay_) {
      ++stayListeners_;
      ++engine_->stayListenersStamp_;
    }
  }
  // While activation is pending the component is only stored and registered; its first activation
  // waits for a later applyLive.
  if (!pendingActivation_ && activeInHierarchy_) applyLive();
}

void GameObject::setTag(std::string t) {
  if (t == tag_) return;
  const std::string before = std::exchange(tag_, std::move(t));
  engine_->retagged(this, before);
  engine_->noteObjectsChanged();
}

void GameObject::setActive(bool a) {
  if (activeSelf_ == a) return;
  activeSelf_ = a;
  const Transform* p = transform_.parent();
  refreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::hierarchyChanged() {
  engine_->noteStructureChanged();
  const Transform* p = transform_.parent();
  refreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
  // First settle every flag of the subtree, then tell components top down,
  // so a behaviour woken here sees its children's final state.
  std::vector<GameObject*> flipped;
  struct Walk {
    static void flags(GameObject* g, bool parentActive, std::vector<GameObject*>& out) {
      const bool now = parentActive && g->activeSelf_;
      // Only real changes are collected: switching on a child under an inactive parent changes
      // activeSelf_ but flips nothing here.
      if (now != g->activeInHierarchy_) {
        g->activeInHierarchy_ = now;
        out.push_back(g);
      }
      for (Transform* c : g->transform_.children()) flags(c->gameObject(), now, out);
    }
  };
  Walk::flags(this, parentActive, flipped);
  if (!flipped.empty()) engine_->noteObjectsChanged();
  for (GameObject* g : flipped)
    if (!g->pendingActivation_) g->applyLive();
}

void GameObject::applyLive() {
  // Index loop: a creation step may add components to its own object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyRequested()) continue;
    if (activeInHierarchy_ && !c->activated_) {
      // Set before the call, so a nested applyLive on this object cannot activate the component
      // twice.
      c->activated_ = true;
      c->activateFirstTime();
    }
    // Worked out after first activation, which may have disabled the component, asked for its
    // destruction or switched the object off.
    const bool live = activeInHierarchy_ && c->enabled_ && !c->destroyRequested();
    if (live != c->live_) {
      // Stored before liveChanged, so a nested pass sees the new state and does not repeat the
      // notice.
      c->live_ = live;
      engine_->noteLiveChanged();
      c->liveChanged(live);
    }
  }
}

void destroySlot(Ref<GameObject>& slot) {
  // The slot is emptied even when its object is already gone.
  if (GameObject* g = slot.get()) g->engine().destroy(g);
  slot.reset();
}

}  // namespace fontanal::engine
