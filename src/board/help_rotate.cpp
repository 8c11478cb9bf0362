/*
 * Polls SwipeHandler2::girado each frame; once it is set, starts the fade, stores the preference,
 * hides the hint and clears checkSwipe so later frames skip this.
 */
#include "board/help_rotate.h"

#include "core/shared/swipe_handler2.h"
#include "engine/engine.h"

namespace fontanal {

void HelpRotate::update() {
  if (!checkSwipe || !shared::SwipeHandler2::girado) return;
  if (engine::Behaviour* f = fadeOut.get()) f->setEnabled(true);
  engine().prefs().setInt("helpRotation", 1);
  if (engine::GameObject* r = Rotation.get()) r->setActive(false);
  checkSwipe = false;
}

}  // namespace fontanal
