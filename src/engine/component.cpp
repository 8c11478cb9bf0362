/*
 * Switches a component on or off; without an owner only the flag is kept.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace fontanal::engine {

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (!owner_) return;
  owner_->engine().noteObjectsChanged();
  owner_->applyLive();
}

}  // namespace fontanal::engine
