#pragma once
#include <array>

#include "engine/behaviour.h"
#include "engine/ui/image.h"

namespace fontanal::content::menus {

// Five dots under the level panels; the one of the panel in view is lit.
class PageDots : public engine::Behaviour {
 public:
  std::array<engine::Ref<engine::ui::Image>, 5> dots;

  void update() override;
};

}  // namespace fontanal::content::menus
