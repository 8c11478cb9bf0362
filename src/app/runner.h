#pragma once
#include <filesystem>
#include <memory>
#include <ostream>

#include "app/options.h"
#include "engine/files.h"

#include <memory>

namespace fontanal::engine {
class Engine;
class Preferences;
}  // namespace fontanal::engine

namespace fontanal::app {

// Sets up an engine with the game's content and runs it as the options say.
// Returns the process exit code: 0 ok, 1 a run-time failure, 2 a bad
// command line or an unknown scene.
int run(const Options& options, std::ostream& out, std::ostream& err);

// The engine as every run sets it up: screen size, storage, preferences (the
// data folder's file unless `prefs` is given), the game's content and the UI.
// Returns the data folder's lock, held for as long as the game may save (none
// when the preferences are handed in).
std::unique_ptr<engine::files::FolderLock> setUpEngine(engine::Engine& e, const Options& o,
                                                       std::unique_ptr<engine::Preferences> prefs = nullptr);

// Set by the program's own main, which exits right after: a headless run
// then leaves its scene standing instead of taking it apart object by
// object, as the process's end frees it all at once (a level proven as a
// process spends a tenth of its time on the teardown otherwise). Everything
// is saved as it changes, so nothing waits for the teardown. In-process
// callers (the tests) keep it.
extern bool leaveSceneAtExit;

// Runs the command line end to end (parse, then run).
int main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Opens the per-user data folder for a run: takes its lock, removes the
// temporaries of writes a crash cut short, and opens the preferences, which
// save only while the lock is held (another instance holding it: this run
// plays without saving). Keep the lock for the whole run. The designer's
// folder must be set first.
std::unique_ptr<engine::files::FolderLock> openDataFolder(engine::Engine& e, const std::filesystem::path& data);

// The JSON object --report prints.
std::string reportJson(engine::Engine& engine);

}  // namespace fontanal::app
