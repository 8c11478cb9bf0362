/*
 * Compares height with 1.3 times width, so 720 by 1280 shows the target (1280 > 936); an unset
 * target is ignored.
 */
#include "content/menus/upright_only.h"

#include "engine/engine.h"

namespace fontanal::content::menus {

void UprightOnly::apply() {
  engine::GameObject* go = target.get();
  if (!go) return;
  const engine::Engine& e = engine();
  const bool upright = static_cast<float>(e.screenHeight()) > 1.3f * static_cast<float>(e.screenWidth());
  if (go->activeSelf() != upright) go->setActive(upright);
}

}  // namespace fontanal::content::menus
