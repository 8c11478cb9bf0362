#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/material.h"

namespace fontanal::content {

// The level-complete effect: confetti in the four water colours, each piece
// the colour's own symbol, springs up over the board, tumbles and fades,
// while a glowing ring swells out from the board's rim. Bursts for a few
// seconds, then settles; procedural and seeded, so every run looks the same.
class CompletionSparkles : public engine::Behaviour {
 public:
  struct Flake {
    engine::Ref<engine::GameObject> go;
    engine::Vec3 velocity{0}, spin{0}, angles{0};
    float age = 0, life = 1, size = 1, delay = 0;
  };
  struct Ring {
    engine::Ref<engine::GameObject> go;
    std::shared_ptr<engine::Material> material;
    float delay = 0;
  };
  std::vector<Flake> flakes;
  std::vector<Ring> rings;
  float burstSeconds = 3.4f;  // new flakes spring up until then

  void start() override;
  void update() override;

 private:
  void respawn(Flake& f);
  float random01();
  engine::Vec3 centre_{0};
  float half_ = 50;  // half the board's width
  float time_ = 0;
  bool settled_ = false;  // the burst is over and every flake and ring is out
  std::uint32_t seed_ = 12345u;
};

}  // namespace fontanal::content
