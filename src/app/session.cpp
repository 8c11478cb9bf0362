#include "app/session.h"

#include <chrono>

namespace fontanal::app {

std::unique_ptr<engine::Platform> openWindow(engine::Engine&, const Options&, std::string& why) {
  why = "this build has no window backend yet";
  return nullptr;
}

bool windowFrame(engine::Engine& e, engine::Platform&) {
  using clock = std::chrono::steady_clock;
  static auto last = clock::now();
  const auto now = clock::now();
  const float dt = std::chrono::duration<float>(now - last).count();
  last = now;
  return e.frame(dt);
}

bool screenshot(engine::Engine&, engine::Platform*, const Options&, std::string& why) {
  why = "this build has no renderer yet";
  return false;
}

std::string firstScene(engine::Engine&) { return "Portada"; }

bool openLevel(engine::Engine&, int, bool, std::string&, std::string& why) {
  why = "this build has no play scenes yet";
  return false;
}

void addLevelValues(engine::Engine&, nlohmann::json&) {}

}  // namespace fontanal::app
