#pragma once

namespace fontanal::engine {
class Engine;
}

namespace fontanal::content {

// Registers every template and scene of the game with the engine.
void registerAll(engine::Engine& e);
// Developer scenes, not reachable from the game's menus.
void registerDevScenes(engine::Engine& e);
// "Showcase": a developers' scene (not reached from the menus) showing the
// renderer at work: a lit, textured board, blocks, channels with flowing water.
void registerShowcase(engine::Engine& e);

}  // namespace fontanal::content
