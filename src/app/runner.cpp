#include "app/runner.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/check_levels.h"
#include "app/level_tool.h"
#include "app/levels_tool.h"
#include "app/session.h"
#include "app/solve_tool.h"
#include "content/catalog.h"
#include "core/shared/save_load_manager.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/ui/ui_system.h"
#include "play/hint_giver.h"

namespace fontanal::app {

namespace fs = std::filesystem;
using engine::Engine;

bool leaveSceneAtExit = false;
// The engine a run left standing; held where leak checkers see it reachable.
Engine* leftStanding = nullptr;

std::unique_ptr<engine::files::FolderLock> openDataFolder(Engine& e, const fs::path& data) {
  // One game at a time saves into a data folder: a second one would write
  // its own picture of the saves over the first's. It plays, but saves nothing.
  bool busy = false;
  std::string lockWhy;
  std::unique_ptr<engine::files::FolderLock> lock = engine::files::FolderLock::tryLock(data, busy, lockWhy);
  if (lock) {
    // Temporaries of writes cut short by a crash; only the holder of the
    // lock may take them, another instance's may still be in flight.
    engine::files::removeStaleTemporaries(data);
    engine::files::removeStaleTemporaries(e.storage().designerDir());
  }
  auto prefs = std::make_unique<engine::Preferences>(data / "preferences.json");
  if (!lock) prefs->stopSaving(lockWhy + "; this game is not saved");
  e.storage().readOnly = !lock;
  e.setPreferences(std::move(prefs));
  return lock;
}

std::string reportJson(Engine& e) {
  nlohmann::json j;
  j["scene"] = e.sceneName();
  j["frames"] = e.time().frameCount;
  j["time"] = e.time().time;
  j["objects"] = e.objectCount();
  addLevelValues(e, j);
  return j.dump();
}

std::unique_ptr<engine::files::FolderLock> setUpEngine(Engine& e, const Options& o,
                                                       std::unique_ptr<engine::Preferences> prefs) {
  e.setScreenSize(o.width, o.height);
  fs::path data = o.dataDir.empty() ? engine::Storage::defaultUserDataDir() : fs::path(o.dataDir);
  e.storage().setUserDataDir(data);
  if (!o.designerDir.empty()) e.storage().setDesignerDir(o.designerDir);
  e.storage().developer = o.developer;
  // Preferences handed in (kept in memory) touch no folder, so they need no lock.
  std::unique_ptr<engine::files::FolderLock> lock;
  if (prefs)
    e.setPreferences(std::move(prefs));
  else
    lock = openDataFolder(e, data);
  content::registerAll(e);
  engine::ui::install(e);
  return lock;
}

int run(const Options& o, std::ostream& out, std::ostream& err) {
  if (o.help) {
    out << usage();
    return 0;
  }
  if (!o.command.empty() && o.command[0] == "level") return levelTool(o.command, out, err);
  if (!o.command.empty() && o.command[0] == "check-levels") return checkLevels(o.command, out, err);
  if (!o.command.empty() && o.command[0] == "solve") return solveTool(o.command, out, err);
  if (!o.command.empty() && o.command[0] == "levels") return levelsTool(o.command, out, err);

  auto engine = std::make_unique<Engine>();
  Engine& e = *engine;
  const auto lock = setUpEngine(e, o);

  if (!o.inputScript.empty()) {
    std::string why;
    if (!e.inputScript().loadFile(o.inputScript, why)) {
      err << "fontanal: " << why << "\n";
      // A script that cannot be read is a missing file; one that reads but
      // is not a script is a bad argument.
      return e.inputScript().lastFailure() == engine::InputScript::Failure::CannotRead ? 1 : 2;
    }
  }

  HintGiver::answerInFrame = o.headless;
  e.setDrawn(!o.headless || !o.screenshot.empty());
  std::unique_ptr<engine::Platform> window;
  if (!o.headless) {
    std::string why;
    window = openWindow(e, o, why);
    if (!window) {
      err << "fontanal: " << why << " (try --headless)\n";
      return 1;
    }
    e.setPlatform(window.get());
  }

  std::string scene = o.scene;
  if (o.level) {
    // A level opened with a designer folder plays the designer's file of
    // that level (if there is one), outside design mode.
    shared::SaveLoadManager::designerCopies = !o.designerDir.empty();
    std::string why;
    if (!openLevel(e, *o.level, o.solution, scene, why)) {
      err << "fontanal: " << why << "\n";
      return 2;
    }
    // A scene named as well opens with the level's values (the designer on level N).
    if (!o.scene.empty()) scene = o.scene;
  }
  if (scene.empty()) scene = firstScene(e);
  if (!e.hasScene(scene)) {
    err << "fontanal: unknown scene '" << scene << "'; scenes:";
    for (auto& s : e.sceneNames()) err << " " << s;
    err << "\n";
    return 2;
  }
  e.loadSceneNow(scene);

  const bool bounded = o.frames.has_value() || o.seconds.has_value();
  std::uint64_t limit = 0;
  if (o.frames) limit = *o.frames;
  auto done = [&]() {
    if (o.frames && e.time().frameCount >= limit) return true;
    if (o.seconds && e.time().time + 1e-9 >= *o.seconds) return true;
    return false;
  };
  if (o.headless) {
    // Unbounded headless runs end a second after the last scripted event.
    std::uint64_t maxFrames = bounded ? UINT64_MAX : e.inputScript().lastFrame() + 60;
    while (!done() && e.time().frameCount < maxFrames)
      if (!e.frame()) break;
  } else {
    while (!done())
      if (!windowFrame(e, *window)) break;
  }
  if (!o.screenshot.empty()) {
    std::string why;
    if (!screenshot(e, window.get(), o, why)) {
      err << "fontanal: screenshot failed: " << why << "\n";
      return 1;
    }
  }
  if (o.report) out << reportJson(e) << "\n";
  if (leaveSceneAtExit && o.headless) leftStanding = engine.release();
  return 0;
}

int main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  std::string error;
  auto o = parseOptions(argc, argv, error);
  if (!o) {
    err << "fontanal: " << error << "\n" << usage();
    return 2;
  }
  return run(*o, out, err);
}

}  // namespace fontanal::app
