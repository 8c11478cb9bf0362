/*
 * The key press and the named operation share one method, which plays the click before asking for
 * the scene load.
 */
#include "content/menus/scene_link.h"

#include "audio/audio_manager0.h"
#include "engine/engine.h"

namespace fontanal::content::menus {

FONTANAL_OPERATIONS(SceneLink, FONTANAL_OP(SceneLink, irAEscena))

void SceneLink::update() {
  if (engine().input().keyDown(engine::Key::Escape)) irAEscena();
}

void SceneLink::irAEscena() {
  playMenuSound("Click");
  engine().loadScene(scene);
}

}  // namespace fontanal::content::menus
