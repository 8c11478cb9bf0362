#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend_sdl/gl_renderer.h"
#include "engine/engine.h"

struct SDL_Window;

namespace fontanal::engine {

// The desktop (and phone) window: an SDL2 window with an OpenGL 3.3 core
// context, the GL renderer, and the translation of SDL's events into the
// engine's input. Pointer and touch positions are drawable pixels with the
// origin at the bottom left, so high-DPI screens hit what they show.
class SdlPlatform : public Platform {
 public:
  struct Settings {
    std::string title = "Fontanal";
    int width = 1280, height = 720;  // window size in screen units
    bool fullscreen = false;
    bool hidden = false;  // no visible window (screenshots of a headless run)
    bool vsync = true;
    bool preferOffscreen = false;  // use SDL's offscreen driver unless SDL_VIDEODRIVER names one
    int samples = 4;
    // Auto: the light path on a software rasteriser, the full one elsewhere.
    GlRenderer::Path renderPath = GlRenderer::Path::Auto;
    float renderScale = 0;  // light path: a fixed 3D scale in (0, 1]; 0 follows the frame time
    // Work of the caller's that calls no SDL (loading libraries, say), done
    // on a thread of its own while SDL's video starts and the window and GL
    // open; finished before open returns, whatever the outcome.
    std::function<void()> alongside;
  };

  // Opens the window; null with a reason when SDL or GL cannot.
  static std::unique_ptr<SdlPlatform> open(Engine& engine, const Settings& settings, std::string& why);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool pollEvents(Engine& engine, Input& input) override;
  // Draws and presents the frame (nothing while minimised).
  void render(Engine& engine) override;
  void sceneLoaded(Engine& engine) override;
  void openUrl(const std::string& url) override;

  // Draws the current state again without presenting it and reads it back
  // (RGBA rows bottom first): exactly what the window shows.
  bool capture(Engine& engine, std::vector<std::uint8_t>& rgba, int& w, int& h);

  GlRenderer& renderer() { return *renderer_; }
  int drawableWidth() const { return drawW_; }
  int drawableHeight() const { return drawH_; }
  bool fullscreen() const;
  void setFullscreen(bool on);
  bool minimised() const { return minimised_; }
  SDL_Window* window() const { return window_; }
  // Name of SDL's video driver in use ("x11", "offscreen", ...).
  std::string videoDriver() const;

 private:
  SdlPlatform() = default;
  void refreshSize(Engine& engine);
  void setMinimised(Engine& engine, bool m);
  int fingerSlot(std::int64_t sdlFinger, bool allocate);
  Vec2 windowToPixels(float x, float y) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;  // freed before the GL context
  int winW_ = 0, winH_ = 0, drawW_ = 0, drawH_ = 0;
  bool minimised_ = false;
  bool ownsSdl_ = false;
  std::map<std::int64_t, int> fingers_;
};

}  // namespace fontanal::engine
