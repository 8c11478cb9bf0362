#pragma once
#include <array>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"

namespace fontanal::content::menus {

// Makes the next level to play (open, not yet completed) glow softly on the
// level-selection screen.
class NextLevelGlow : public engine::Behaviour {
 public:
  std::array<engine::Ref<engine::GameObject>, 50> frames;  // shown on open levels
  std::array<engine::Ref<engine::GameObject>, 50> ticks;   // shown on completed levels

  // Found at the start step: the marks are set when the screen is created.
  void start() override;
  void update() override;
  int nextLevel() const { return next_; }  // 1..50, 0 when every level is completed

 private:
  engine::Ref<engine::ui::Image> glow_;
  int next_ = 0;
};

}  // namespace fontanal::content::menus
