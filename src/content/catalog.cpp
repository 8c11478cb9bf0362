#include "content/catalog.h"

#include "content/frontend_scenes.h"
#include "content/play_scenes.h"
#include "engine/engine.h"

namespace fontanal::content {

void registerAll(engine::Engine& e) {
  registerDevScenes(e);
  registerShowcase(e);
  registerPlayScenes(e);
  registerFrontendScenes(e);
}

}  // namespace fontanal::content
