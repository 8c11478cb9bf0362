#include "engine/backend_sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <iostream>
#include <system_error>

#include "engine/audio/audio_device.h"

namespace fontanal::engine {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// The game takes no text input, so the X input method SDL opens as its video
// starts needs no compose table, and reading the locale's (thousands of
// lines) took SDL's video start from about 12 ms to 30. Only while the
// window opens, only when the player has not named a table, and put back
// before anything can start a program that would inherit it.
class NoComposeTable {
 public:
  NoComposeTable() : set_(!std::getenv("XCOMPOSEFILE")) {
    if (set_) setenv("XCOMPOSEFILE", "/dev/null", 1);
  }
  ~NoComposeTable() {
    if (set_) unsetenv("XCOMPOSEFILE");
  }
  NoComposeTable(const NoComposeTable&) = delete;
  NoComposeTable& operator=(const NoComposeTable&) = delete;

 private:
  bool set_;
};

bool mapKey(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_LEFT:
      out = Key::Left;
      return true;
    case SDLK_RIGHT:
      out = Key::Right;
      return true;
    case SDLK_UP:
      out = Key::Up;
      return true;
    case SDLK_DOWN:
      out = Key::Down;
      return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      out = Key::Escape;
      return true;  // a phone's back button
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = Key::Enter;
      return true;
    case SDLK_SPACE:
      out = Key::Space;
      return true;
    case SDLK_TAB:
      out = Key::Tab;
      return true;
    case SDLK_F11:
      out = Key::F11;
      return true;
    case SDLK_BACKSPACE:
      out = Key::Backspace;
      return true;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      out = Key::Ctrl;
      return true;
    case SDLK_z:
      out = Key::Z;
      return true;
    case SDLK_h:
      out = Key::H;
      return true;
    default:
      return false;
  }
}
}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::open(Engine& engine, const Settings& s, std::string& why) {
  // Declared first, so gone last: the environment is put back only after the
  // work alongside has finished.
  const NoComposeTable noCompose;
  // SDL is loaded before the work alongside starts: libraries that need it
  // then find it there instead of the two loads queueing for the loader.
  SDL_GetHint(SDL_HINT_VIDEODRIVER);
  std::future<void> alongside;  // waits for the work in its destructor
  if (s.alongside) {
    try {
      alongside = std::async(std::launch::async, s.alongside);
    } catch (const std::system_error&) {
      s.alongside();  // no thread to be had: done here first, then
    }
  }
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  const char* envDriver = std::getenv("SDL_VIDEODRIVER");
  const bool forceOffscreen = s.preferOffscreen && (!envDriver || !*envDriver);
  if (forceOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    why = std::string("SDL video: ") + SDL_GetError();
    if (forceOffscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return nullptr;
  }
  p->ownsSdl_ = true;
  if (forceOffscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws into its own multisampled buffers; the window's
  // framebuffer only receives the finished picture.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  p->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, s.width),
                                std::max(1, s.height), flags);
  if (!p->window_) {
    why = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  p->context_ = SDL_GL_CreateContext(p->window_);
  if (!p->context_) {
    why = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(p->window_, static_cast<SDL_GLContext>(p->context_));
  SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
  p->renderer_ = std::make_unique<GlRenderer>();
  p->renderer_->setRenderScale(s.renderScale);
  p->renderer_->setPaintFirstFrame(!s.hidden);
  if (!p->renderer_->init(why, s.samples, s.renderPath)) {
    why = "GL renderer: " + why;
    return nullptr;
  }
  p->refreshSize(engine);
  return p;
}

SdlPlatform::~SdlPlatform() {
  if (context_ && window_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (ownsSdl_) SDL_QuitSubSystem(kSubsystems);
}

std::string SdlPlatform::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

void SdlPlatform::refreshSize(Engine& engine) {
  SDL_GetWindowSize(window_, &winW_, &winH_);
  SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
  if (drawW_ <= 0 || drawH_ <= 0) {
    drawW_ = winW_;
    drawH_ = winH_;
  }
  if (drawW_ > 0 && drawH_ > 0 && (engine.screenWidth() != drawW_ || engine.screenHeight() != drawH_))
    engine.setScreenSize(drawW_, drawH_);
}

Vec2 SdlPlatform::windowToPixels(float x, float y) const {
  // SDL gives window units from the top left; the engine wants drawable
  // pixels from the bottom left.
  const float sx = winW_ > 0 ? static_cast<float>(drawW_) / static_cast<float>(winW_) : 1.0f;
  const float sy = winH_ > 0 ? static_cast<float>(drawH_) / static_cast<float>(winH_) : 1.0f;
  return Vec2(x * sx, static_cast<float>(drawH_) - 1.0f - y * sy);
}

int SdlPlatform::fingerSlot(std::int64_t id, bool allocate) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Lowest free number, so the first finger down is touch 0 as on a phone.
  int slot = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == slot; })) ++slot;
  fingers_[id] = slot;
  return slot;
}

void SdlPlatform::setMinimised(Engine& engine, bool m) {
  if (m == minimised_) return;
  minimised_ = m;
  engine.timeSettings().paused = m;
  engine.audioDevice().pauseAll(m);
}

bool SdlPlatform::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlPlatform::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool SdlPlatform::pollEvents(Engine& engine, Input& input) {
  bool open = true;
  refreshSize(engine);
  // Minimised: wait for events instead of spinning.
  if (minimised_) SDL_WaitEventTimeout(nullptr, 50);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    InputEvent e;
    switch (ev.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            setMinimised(engine, true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            setMinimised(engine, false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            refreshSize(engine);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            open = false;
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches come as finger events; SDL's copies of them as mouse clicks are skipped.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        e.position = windowToPixels(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
        input.feed(e);
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        e.type = InputEvent::Type::PointerMove;
        e.position = windowToPixels(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
        input.feed(e);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const int slot = fingerSlot(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
        if (slot < 0) break;
        e.type = ev.type == SDL_FINGERDOWN     ? InputEvent::Type::TouchDown
                 : ev.type == SDL_FINGERMOTION ? InputEvent::Type::TouchMove
                                               : InputEvent::Type::TouchUp;
        e.finger = slot;
        // Finger positions are 0..1 across the window, from the top left.
        e.position =
            Vec2(ev.tfinger.x * static_cast<float>(drawW_), (1.0f - ev.tfinger.y) * static_cast<float>(drawH_));
        input.feed(e);
        if (ev.type == SDL_FINGERUP) fingers_.erase(ev.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (ev.key.repeat) break;
        Key k;
        if (!mapKey(ev.key.keysym.sym, k)) break;
        e.type = ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = k;
        input.feed(e);
        break;
      }
      default:
        break;
    }
  }
  // F11 toggles fullscreen however the key came, from the keyboard or from
  // an input script (fed before the window's events this frame).
  if (input.keyDown(Key::F11)) setFullscreen(!fullscreen());
  return open;
}

void SdlPlatform::render(Engine& engine) {
  if (minimised_ || drawW_ <= 0 || drawH_ <= 0) return;
  // Only shown frames steer the light path's resolution: captures (screenshots)
  // draw at whatever it is, so the same state gives the same picture.
  renderer_->frameShown();
  renderer_->render(engine, drawW_, drawH_);
  SDL_GL_SwapWindow(window_);
}

bool SdlPlatform::capture(Engine& engine, std::vector<std::uint8_t>& rgba, int& w, int& h) {
  refreshSize(engine);
  if (drawW_ <= 0 || drawH_ <= 0) return false;
  renderer_->render(engine, drawW_, drawH_);
  return renderer_->readPixels(rgba, w, h);
}

void SdlPlatform::sceneLoaded(Engine&) { renderer_->dropUnusedCaches(); }

void SdlPlatform::openUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) std::cerr << "fontanal: cannot open " << url << ": " << SDL_GetError() << "\n";
}

}  // namespace fontanal::engine
