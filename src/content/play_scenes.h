#pragma once

namespace fontanal::engine {
class Engine;
}

namespace fontanal::content {

// The four play scenes: camera, floor, the completion controller and the
// board builder.
void registerPlayScenes(engine::Engine& e);

}  // namespace fontanal::content
