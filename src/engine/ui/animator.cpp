/*
 * Plays one named clip at a time on a rect. A changed parameter picks a transition, play() shows
 * the first pose, update() advances the time and finish() writes the last pose before the end
 * event and deactivation. The current clip is kept by name and looked up again when needed, so
 * replacing or adding clips leaves no stale pointer. Poses are offsets from the rest position that
 * awake() records.
 */
#include "engine/ui/animator.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/ui_rect.h"

namespace fontanal::engine::ui {

UiRect* Animator::rect() const {
  if (UiRect* r = target.get()) return r;
  return gameObject() ? gameObject()->getComponent<UiRect>() : nullptr;
}

void Animator::addClip(AnimClip c) {
  for (auto& old : clips_)
    if (old.name == c.name) {
      old = std::move(c);
      return;
    }
  clips_.push_back(std::move(c));
}

const AnimClip* Animator::clip(std::string_view name) const {
  for (auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

void Animator::addBool(std::string name, bool defaultValue) {
  defaults_[name] = defaultValue;
  params_[std::move(name)] = defaultValue;
}

void Animator::addTransition(std::string parameter, bool value, std::string clipName) {
  if (!params_.count(parameter)) addBool(parameter, false);
  transitions_.push_back({std::move(parameter), value, std::move(clipName)});
}

void Animator::setBool(const std::string& name, bool value) {
  auto it = params_.find(name);
  if (it == params_.end()) {
    defaults_[name] = false;
    it = params_.emplace(name, false).first;
  }
  // Setting the same value again does not restart the clip, so callers may set it every frame.
  if (it->second == value) return;
  it->second = value;
  // An inactive animator only remembers; it starts over when it comes back.
  if (!live()) return;
  // Transitions are tried in the order added, and the first match wins.
  for (auto& t : transitions_)
    if (t.parameter == name && t.value == value) {
      play(t.clip);
      return;
    }
}

bool Animator::getBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

bool Animator::play(std::string_view clipName) {
  const AnimClip* c = clip(clipName);
  if (!c) return false;
  current_ = c->name;
  time_ = 0;
  apply(*c, 0.0f);
  // A clip without length ends here, so update() never divides by its duration.
  if (c->duration <= 0) finish();
  return true;
}

void Animator::awake() {
  if (UiRect* r = rect()) rest_ = r->anchoredPosition;
}

void Animator::onEnable() {
  // Parameters are reset directly, without setBool(), so no transition fires.
  params_ = defaults_;
  current_.clear();
  if (!entryClip.empty() && play(entryClip)) return;
  // No entry clip: back to rest, so a box that went out comes back as built.
  if (UiRect* r = rect()) {
    r->anchoredPosition = rest_;
    r->alpha = 1.0f;
  }
}

void Animator::update() {
  if (current_.empty()) return;
  const AnimClip* c = clip(current_);
  if (!c) {
    current_.clear();
    return;
  }
  time_ += engine().time().deltaTime;
  // The frame that reaches the end goes to finish(), which poses at exactly 1 however far the time
  // overshot.
  if (time_ >= c->duration) {
    finish();
    return;
  }
  apply(*c, time_ / c->duration);
}

void Animator::apply(const AnimClip& c, float t) {
  UiRect* r = rect();
  if (!r) return;
  const float e = AnimClip::eased(c.ease, t);
  // Fades stay in 0..1 even when the ease overshoots.
  const float a = std::clamp(t, 0.0f, 1.0f);
  if (c.movesPosition()) r->anchoredPosition = rest_ + c.offsetFrom + (c.offsetTo - c.offsetFrom) * e;
  if (c.fades()) r->alpha = std::clamp(c.alphaFrom + (c.alphaTo - c.alphaFrom) * a, 0.0f, 1.0f);
  if (c.scales()) {
    const float s = c.scaleFrom + (c.scaleTo - c.scaleFrom) * e;
    r->transform()->setLocalScale(Vec3(s, s, r->transform()->localScale().z));
  }
}

void Animator::finish() {
  const AnimClip* c = clip(current_);
  // Cleared before the event runs, so a clip the event starts is not wiped afterwards.
  current_.clear();
  if (!c) return;
  const AnimClip done = *c;  // the event may add or replace clips
  apply(done, 1.0f);
  time_ = done.duration;
  if (!done.eventAtEnd.empty() && gameObject()) {
    // Every behaviour of this object that has the operation gets it.
    std::vector<Ref<Behaviour>> targets;
    for (auto& comp : gameObject()->components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get()))
        if (const OperationTable* ops = b->operations(); ops && ops->find(done.eventAtEnd)) targets.emplace_back(b);
    // Targets are gathered first because a called operation may change the component list; each is
    // checked again since an earlier call may have destroyed it.
    for (auto& b : targets)
      if (b && !b->destroyRequested()) b->callOperation(done.eventAtEnd);
  }
  if (done.deactivateAtEnd && gameObject()) gameObject()->setActive(false);
}

}  // namespace fontanal::engine::ui
