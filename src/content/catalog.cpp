#include "content/catalog.h"

#include "engine/engine.h"

namespace fontanal::content {

void registerAll(engine::Engine& e) { registerDevScenes(e); }

}  // namespace fontanal::content
