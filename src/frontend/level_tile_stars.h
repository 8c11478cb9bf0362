#pragma once
#include <array>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"

namespace fontanal {

// Level selection: each completed level's best stars under its number, once
// when the screen is created. Levels without stars (never completed, or
// completed without a par) show none.
class LevelTileStars : public engine::Behaviour {
 public:
  std::array<engine::Ref<engine::ui::Text>, 50> estrellas;  // index i: level i + 1 within the part

  void awake() override;
};

}  // namespace fontanal
