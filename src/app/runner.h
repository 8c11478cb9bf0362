#pragma once
#include <ostream>

#include "app/options.h"

#include <memory>

namespace fontanal::engine {
class Engine;
class Preferences;
}

namespace fontanal::app {

// Sets up an engine with the game's content and runs it as the options say.
// Returns the process exit code: 0 ok, 1 a run-time failure, 2 a bad
// command line or an unknown scene.
int run(const Options& options, std::ostream& out, std::ostream& err);

// The engine as every run sets it up: screen size, storage, preferences (the
// data folder's file unless `prefs` is given), the game's content and the UI.
void setUpEngine(engine::Engine& e, const Options& o, std::unique_ptr<engine::Preferences> prefs = nullptr);

// Runs the command line end to end (parse, then run).
int main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The JSON object --report prints.
std::string reportJson(engine::Engine& engine);

}  // namespace fontanal::app
