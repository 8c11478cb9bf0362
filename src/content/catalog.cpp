#include "content/catalog.h"

#include "content/play_scenes.h"
#include "engine/engine.h"

namespace fontanal::content {

void registerAll(engine::Engine& e) {
  registerDevScenes(e);
  registerShowcase(e);
  registerPlayScenes(e);
}

}  // namespace fontanal::content
