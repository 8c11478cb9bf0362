#pragma once

namespace fontanal::engine {
class Engine;
class GameObject;
}  // namespace fontanal::engine

namespace fontanal::content {

// The four play scenes: camera, floor, the completion controller and the
// board builder.
void registerPlayScenes(engine::Engine& e);

// The sun over a board, the same in play and in the designer: "Sol".
engine::GameObject* addBoardSun(engine::Engine& e);

}  // namespace fontanal::content
