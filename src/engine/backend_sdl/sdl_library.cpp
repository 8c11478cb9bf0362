// SDL is opened when the game first calls it, not when the process starts: a
// headless run (a level proof, a tool) calls none of it and so never loads
// SDL and the forty-odd libraries it links (display servers, sound servers,
// codecs), several milliseconds of every such process.
//
// These are the SDL functions the game calls, each passing on to SDL's own.
// The library is opened into the global scope and each function looked up
// past this program (RTLD_NEXT), so a preloaded wrapper of an SDL function
// (bench/process_timing.sh times the first presented frame that way) still
// sees the calls.
#include <dlfcn.h>

#include <SDL.h>

#include <string>

namespace {

struct Library {
  void* handle = nullptr;
  std::string failure;  // why it could not be opened; empty when open
};

const Library& library() {
  static const Library lib = [] {
    Library l;
    for (const char* name : {"libSDL2-2.0.so.0", "libSDL2.so"})
      if ((l.handle = dlopen(name, RTLD_NOW | RTLD_GLOBAL))) return l;
    const char* e = dlerror();
    l.failure = std::string("cannot load SDL: ") + (e ? e : "not found");
    return l;
  }();
  return lib;
}

template <typename Fn>
Fn find(const char* name) {
  void* h = library().handle;
  if (!h) return nullptr;
  void* f = dlsym(RTLD_NEXT, name);
  if (!f) f = dlsym(h, name);
  return reinterpret_cast<Fn>(f);
}

}  // namespace

// Each forwards to SDL's function of the same name; without SDL it does
// nothing and answers as SDL does on failure.
#define FONTANAL_SDL_FORWARD(ret, name, params, args, fallback) \
  extern "C" ret SDLCALL name params {                          \
    static const auto real = find<ret(SDLCALL*) params>(#name); \
    if (!real) return fallback;                                 \
    return real args;                                           \
  }

extern "C" const char* SDLCALL SDL_GetError(void) {
  static const auto real = find<const char*(SDLCALL*)(void)>("SDL_GetError");
  return real ? real() : library().failure.c_str();
}

FONTANAL_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
FONTANAL_SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
FONTANAL_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
FONTANAL_SDL_FORWARD(SDL_bool, SDL_SetHintWithPriority,
                     (const char* name, const char* value, SDL_HintPriority priority), (name, value, priority),
                     SDL_FALSE)
FONTANAL_SDL_FORWARD(SDL_bool, SDL_ResetHint, (const char* name), (name), SDL_FALSE)
FONTANAL_SDL_FORWARD(const char*, SDL_GetHint, (const char* name), (name), nullptr)
FONTANAL_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
FONTANAL_SDL_FORWARD(const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)
FONTANAL_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
FONTANAL_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                     (title, x, y, w, h, flags), nullptr)
FONTANAL_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
FONTANAL_SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
FONTANAL_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
FONTANAL_SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
FONTANAL_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
FONTANAL_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
FONTANAL_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
FONTANAL_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
FONTANAL_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
FONTANAL_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
FONTANAL_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
FONTANAL_SDL_FORWARD(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)
FONTANAL_SDL_FORWARD(int, SDL_OpenURL, (const char* url), (url), -1)
FONTANAL_SDL_FORWARD(SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size), nullptr)
