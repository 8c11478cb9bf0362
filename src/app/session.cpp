#include "app/session.h"

#include <chrono>
#include <cstdint>
#include <iostream>
#include <vector>

#include "content/sounds/game_sounds.h"
#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/move_history.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/backend_sdl/png_writer.h"
#include "engine/backend_sdl/sdl_mixer_device.h"
#include "engine/backend_sdl/sdl_platform.h"
#include "engine/backend_sdl/ui_gl.h"
#include "engine/ui/font.h"

namespace fontanal::app {

namespace {
// Every SDL window of a run, shown or hidden, is opened here: whatever draws
// over the 3D picture hooks into the renderer in this one place.
std::unique_ptr<engine::SdlPlatform> openSdl(engine::Engine& e, const engine::SdlPlatform::Settings& s,
                                             std::string& why) {
  auto p = engine::SdlPlatform::open(e, s, why);
  if (p) engine::installUiOverlay(p->renderer(), e);
  return p;
}
}  // namespace

namespace {
void renderSettings(const Options& o, engine::SdlPlatform::Settings& s) {
  using P = engine::GlRenderer::Path;
  s.renderPath = o.render == "full" ? P::Full : o.render == "light" ? P::Light : P::Auto;
  s.renderScale = o.renderScale;
}
}  // namespace

std::unique_ptr<engine::Platform> openWindow(engine::Engine& e, const Options& o, std::string& why) {
  engine::SdlPlatform::Settings s;
  renderSettings(o, s);
  s.width = o.width;
  s.height = o.height;
  s.fullscreen = o.fullscreen;
  // The UI's two faces are read on a thread while the window and GL open.
  // Sound only with a window: headless runs keep the recording null device.
  s.alongside = [] {
    engine::ui::Font::builtin(false);
    engine::ui::Font::builtin(true);
  };
  auto p = openSdl(e, s, why);
  if (!p) {
    e.setAudioDevice(engine::audio::makeNullDevice());
    return p;
  }
  // The sound device opens after the first frame is on the screen (see
  // windowFrame): loading SDL_mixer and the tens of libraries it pulls in
  // holds the dynamic loader, which the GL driver needs all through the
  // first frame. Voices played before then wait for it. The two music loops
  // of the menus are synthesized and converted for the mixer on threads of
  // the device's own; the menus do not wait for them (their audio manager
  // starts them when they are there). A run that opens a level plays no
  // music until the player leaves it.
  auto mixer = engine::SdlMixerDevice::openLater();
  if (!o.level) {
    mixer->prepare(content::sounds::chill);
    mixer->prepare(content::sounds::musica);
  }
  e.setAudioDevice(std::move(mixer));
  content::sounds::renderInBackground();
  return p;
}

bool windowFrame(engine::Engine& e, engine::Platform&) {
  using clock = std::chrono::steady_clock;
  static auto last = clock::now();
  const auto now = clock::now();
  const float dt = std::chrono::duration<float>(now - last).count();
  last = now;
  const bool open = e.frame(dt);
  if (auto* mixer = dynamic_cast<engine::SdlMixerDevice*>(&e.audioDevice()); open && mixer && mixer->waitingToOpen()) {
    std::string why;
    if (mixer->openNow(why))
      std::cerr << "fontanal: sound through SDL_mixer on the \"" << mixer->driver() << "\" driver\n";
    else
      std::cerr << "fontanal: no sound (" << why << "); playing silently\n";
  }
  return open;
}

bool screenshot(engine::Engine& e, engine::Platform* window, const Options& o, std::string& why) {
  auto* sdl = dynamic_cast<engine::SdlPlatform*>(window);
  std::unique_ptr<engine::SdlPlatform> hidden;
  if (!sdl) {
    // Headless: draw the current state once into a hidden window of --size,
    // on SDL's offscreen driver unless SDL_VIDEODRIVER names another, so no
    // display is needed.
    engine::SdlPlatform::Settings s;
    renderSettings(o, s);
    s.width = o.width;
    s.height = o.height;
    s.hidden = true;
    s.vsync = false;
    s.preferOffscreen = true;
    hidden = openSdl(e, s, why);
    if (!hidden) return false;
    sdl = hidden.get();
  }
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!sdl->capture(e, rgba, w, h)) {
    why = "the renderer produced no picture";
    return false;
  }
  return engine::writePng(o.screenshot, rgba, w, h, why);
}

std::string firstScene(engine::Engine&) { return "Portada"; }

bool openLevel(engine::Engine& e, int level, bool solution, std::string& scene, std::string& why) {
  // As level selection opens a level: the level and its part, no designer
  // scene, and the solution board when asked for.
  shared::ControladorJuego::nivelActual = level;
  shared::UIManagerSelScript0::parte = partOfLevel(level);
  shared::UIManagerSelScript::var_design = 0;
  shared::UIManagerSelScript::var_solucion = solution ? 1 : 0;
  scene = std::string(playSceneOfPart(shared::UIManagerSelScript0::parte));
  if (!e.hasScene(scene)) {
    why = "level " + std::to_string(level) + " plays in scene '" + scene + "', which this build lacks";
    return false;
  }
  return true;
}

void addLevelValues(engine::Engine& e, nlohmann::json& j) {
  using C = shared::ControladorJuego;
  j["nivelActual"] = C::nivelActual;
  j["parte"] = shared::UIManagerSelScript0::parte;
  j["requiredFuentes"] = C::requiredFuentes;
  j["numFuentes"] = C::numFuentes;
  j["misionComplete"] = C::misionComplete;
  // Which board was on the table: the level's or its solution's.
  j["solution"] = shared::UIManagerSelScript::var_solucion != 0;
  j["pieces"] = e.findObjectsWithTag("Pieza").size();
  // The player's record: par and stars are null when not known (no par for
  // the level, or not complete yet).
  using H = shared::MoveHistory;
  j["moves"] = H::moves;
  j["par"] = H::par >= 0 ? nlohmann::json(H::par) : nlohmann::json(nullptr);
  j["stars"] = H::stars > 0 ? nlohmann::json(H::stars) : nlohmann::json(nullptr);
  j["hintsUsed"] = H::hintsUsed;
}

}  // namespace fontanal::app
