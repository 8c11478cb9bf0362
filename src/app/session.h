#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "engine/engine.h"

namespace fontanal::app {

// The window, GL renderer and audio device for a windowed run; null with a
// reason when none can be opened.
std::unique_ptr<engine::Platform> openWindow(engine::Engine& e, const Options& o, std::string& why);
// One windowed frame with the measured frame time; false when the window closed.
bool windowFrame(engine::Engine& e, engine::Platform& window);
// Writes what the window (or the offscreen renderer) shows as a PNG.
bool screenshot(engine::Engine& e, engine::Platform* window, const Options& o, std::string& why);

// The scene a run opens when none is named: the cover.
std::string firstScene(engine::Engine& e);
// Sets the level values as level selection would and names the play scene.
bool openLevel(engine::Engine& e, int level, bool solution, std::string& scene, std::string& why);
// Adds the level values to the --report object.
void addLevelValues(engine::Engine& e, nlohmann::json& j);

}  // namespace fontanal::app
