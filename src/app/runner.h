#pragma once
#include <ostream>

#include "app/options.h"

namespace fontanal::engine {
class Engine;
}

namespace fontanal::app {

// Sets up an engine with the game's content and runs it as the options say.
// Returns the process exit code: 0 ok, 1 a run-time failure, 2 a bad
// command line or an unknown scene.
int run(const Options& options, std::ostream& out, std::ostream& err);

// Runs the command line end to end (parse, then run).
int main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The JSON object --report prints.
std::string reportJson(engine::Engine& engine);

}  // namespace fontanal::app
