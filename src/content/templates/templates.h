#pragma once

namespace fontanal::engine {
class Engine;
}

namespace fontanal::content {

// Registers the piece catalogue and everything it clones (water controls,
// water visuals, plants).
void registerTemplates(engine::Engine& e);

}  // namespace fontanal::content
