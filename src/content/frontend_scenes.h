#pragma once

namespace fontanal::engine {
class Engine;
}

namespace fontanal::content {

// The menu scenes: the cover "Portada", "Settings", part selection
// "SelLevel0" and level selection "SelLevel1"; and, unless the designer has
// registered them, placeholders for "Levelz5" and "Levely5z".
void registerFrontendScenes(engine::Engine& e);

}  // namespace fontanal::content
