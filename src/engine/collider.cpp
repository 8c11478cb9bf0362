/*
 * Passes a collider's changes on to the engine, which owns the collision world. Setters report
 * only while live; changes made while off are sent by Engine::colliderLive on switching on.
 */
#include "engine/collider.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace fontanal::engine {

void Collider::setTrigger(bool t) {
  trigger_ = t;
  changed();
}

void Collider::setCenter(const Vec3& c) {
  center_ = c;
  changed();
}

Vec3 Collider::worldCenter() const { return transform()->transformPoint(center_); }

void Collider::changed() {
  if (gameObject() && live()) engine().colliderChanged(this);
}

void Collider::liveChanged(bool live) { engine().colliderLive(this, live); }

void Collider::destroying() { engine().colliderDestroyed(this); }

}  // namespace fontanal::engine
