#include "content/catalog.h"

#include "content/designer_scenes.h"
#include "content/frontend_scenes.h"
#include "content/play_scenes.h"
#include "content/templates/templates.h"
#include "engine/engine.h"

namespace fontanal::content {

void registerAll(engine::Engine& e) {
  registerTemplates(e);  // the piece catalogue the play and designer scenes clone
  registerDevScenes(e);
  registerShowcase(e);
  registerPlayScenes(e);
  registerFrontendScenes(e);
  registerDesignerScenes(e);  // replaces the front end's placeholders
}

}  // namespace fontanal::content
