/*
 * Swings the object along x on a sine around its starting position while turning it about y.
 */
#include "content/dev/dev_shuttle.h"

#include <cmath>

#include "engine/engine.h"

namespace fontanal::content {

void DevShuttle::start() { origin_ = transform()->position(); }

void DevShuttle::update() {
  const float dt = engine().time().deltaTime;
  // phase_ counts round trips: with period 2, half a second adds 0.25, giving x = amplitude.
  phase_ += dt / period;
  const float x = amplitude * std::sin(phase_ * glm::two_pi<float>());
  transform()->setPosition(origin_ + engine::Vec3(x, 0, 0));
  transform()->setLocalEulerAngles(transform()->localEulerAngles() + engine::Vec3(0, spin * dt, 0));
}

}  // namespace fontanal::content
