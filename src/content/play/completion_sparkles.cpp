#include "content/play/completion_sparkles.h"

#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace fontanal::content {

using namespace engine;

namespace {
// Flakes pop in quickly and shrink away over the last part of their life.
float sizeAt(float t) {
  if (t < 0.12f) return t / 0.12f;
  if (t > 0.6f) return std::max(0.0f, (1.0f - t) / 0.4f);
  return 1.0f;
}
}  // namespace

float CompletionSparkles::random01() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void CompletionSparkles::start() {
  // The board's centre is the camera pivot's; its size follows from it (the
  // last cell's centre is the same on every board).
  if (GameObject* pivot = engine().find("PivoteCamara")) {
    centre_ = pivot->transform()->position();
    const float first = 2 * centre_.x - geometry::kLastCell;
    half_ = (geometry::kLastCell - first + geometry::kCell) * 0.5f;
  } else {
    centre_ = Vec3((geometry::kFirstCell5 + geometry::kLastCell) * 0.5f, 0,
                   (geometry::kFirstCell5 + geometry::kLastCell) * 0.5f);
  }
  for (std::size_t i = 0; i < flakes.size(); ++i) {
    Flake& f = flakes[i];
    respawn(f);
    f.delay = 0.9f * static_cast<float>(i) / static_cast<float>(flakes.size());
    if (GameObject* g = f.go.get()) g->setActive(false);
  }
  for (Ring& r : rings)
    if (GameObject* g = r.go.get()) {
      g->transform()->setPosition(centre_ + Vec3(0, 1.0f, 0));
      g->setActive(false);
    }
}

void CompletionSparkles::respawn(Flake& f) {
  const float a = 6.2831853f * random01(), d = half_ * std::sqrt(random01());
  const Vec3 p = centre_ + Vec3(std::cos(a) * d, 4 + 6 * random01(), std::sin(a) * d);
  f.velocity = Vec3(std::cos(a) * 6 * random01(), 26 + 16 * random01(), std::sin(a) * 6 * random01());
  f.spin = Vec3(180 + 360 * random01(), 120 + 240 * random01(), 90 + 270 * random01());
  f.angles = Vec3(360 * random01(), 360 * random01(), 0);
  f.age = 0;
  f.life = 1.8f + 1.0f * random01();
  f.size = 2.6f + 1.8f * random01();
  if (GameObject* g = f.go.get()) g->transform()->setPosition(p);
}

void CompletionSparkles::update() {
  const float dt = engine().time().deltaTime;
  if (settled_) return;
  const bool shown = engine().drawn();
  time_ += dt;
  bool busy = false;
  for (Flake& f : flakes) {
    GameObject* g = f.go.get();
    if (!g) continue;
    if (f.delay > 0) {
      f.delay -= dt;
      if (f.delay > 0) {
        busy = true;
        continue;
      }
      g->setActive(true);
    }
    if (!g->activeSelf()) continue;
    f.age += dt;
    if (f.age >= f.life) {
      if (time_ > burstSeconds) {
        g->setActive(false);
        continue;
      }
      respawn(f);
    }
    busy = true;
    // Rising, slowed by the air and a little gravity, drifting as it tumbles.
    f.velocity.y -= 14.0f * dt;
    f.velocity *= std::max(0.0f, 1.0f - 0.9f * dt);
    f.angles += f.spin * dt;
    // Only looks: a run that draws nothing leaves the flakes where they are.
    if (!shown) continue;
    // The effect's root stands at the origin unturned, so a flake's local
    // pose is its world pose: one pose change a flake, no world round trip.
    Transform* t = g->transform();
    t->setLocalPose(
        t->localPosition() + f.velocity * dt,
        eulerToQuat(Vec3(std::fmod(f.angles.x, 360.0f), std::fmod(f.angles.y, 360.0f), std::fmod(f.angles.z, 360.0f))),
        Vec3(f.size * sizeAt(f.age / f.life)));
  }
  // The rings: each swells from the board's rim and fades in 1.4 s.
  for (Ring& r : rings) {
    GameObject* g = r.go.get();
    if (!g) continue;
    const float t = (time_ - r.delay) / 1.4f;
    const bool on = t >= 0 && t < 1;
    busy |= t < 1;
    if (g->activeSelf() != on) g->setActive(on);
    if (!on) continue;
    const float s = half_ * (1.05f + 0.55f * std::sqrt(t));
    g->transform()->setLocalScale(Vec3(s, 1, s));
    g->transform()->setPosition(centre_ + Vec3(0, 1.0f + 10.0f * t, 0));
    if (r.material) r.material->color.a = 0.75f * (1 - t) * (1 - t);
  }
  // Every flake gone and no ring to come: nothing changes any more.
  settled_ = !busy && time_ > burstSeconds;
}

}  // namespace fontanal::content
