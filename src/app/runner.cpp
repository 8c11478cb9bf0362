#include "app/runner.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/level_tool.h"
#include "app/levels_tool.h"
#include "app/session.h"
#include "app/solve_tool.h"
#include "content/catalog.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace fontanal::app {

namespace fs = std::filesystem;
using engine::Engine;

std::string reportJson(Engine& e) {
  nlohmann::json j;
  j["scene"] = e.sceneName();
  j["frames"] = e.time().frameCount;
  j["time"] = e.time().time;
  j["objects"] = e.objectCount();
  addLevelValues(e, j);
  return j.dump();
}

int run(const Options& o, std::ostream& out, std::ostream& err) {
  if (o.help) {
    out << usage();
    return 0;
  }
  if (!o.command.empty() && o.command[0] == "solve") return solveTool(o.command, out, err);
  if (!o.command.empty() && o.command[0] == "levels") return levelsTool(o.command, out, err);
  if (!o.command.empty()) return levelTool(o.command, out, err);

  Engine e;
  e.setScreenSize(o.width, o.height);
  fs::path data = o.dataDir.empty() ? engine::Storage::defaultUserDataDir() : fs::path(o.dataDir);
  e.storage().setUserDataDir(data);
  if (!o.designerDir.empty()) e.storage().setDesignerDir(o.designerDir);
  e.setPreferences(std::make_unique<engine::Preferences>(data / "preferences.json"));
  content::registerAll(e);
  engine::ui::install(e);

  if (!o.inputScript.empty()) {
    std::string why;
    if (!e.inputScript().loadFile(o.inputScript, why)) {
      err << "fontanal: " << why << "\n";
      return 2;
    }
  }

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
    std::string why;
    if (!openLevel(e, *o.level, o.solution, scene, why)) {
      err << "fontanal: " << why << "\n";
      return 2;
    }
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
