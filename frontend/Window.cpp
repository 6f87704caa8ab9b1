#include "frontend/Window.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "frontend/StageTimes.h"

namespace sph {
namespace {

void SetContextAttributes(bool es) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

#ifndef __EMSCRIPTEN__
// The game reads no typed text, yet X11's input method parses the locale's
// whole compose table when SDL's video starts (tens of milliseconds of
// start-up). It gets an empty one for that call only: programs the game
// starts later (the store page's browser) see the player's own.
class NoComposeTable {
 public:
  NoComposeTable() {
    if (const char* v = std::getenv(NAME)) previous_ = v;
    setenv(NAME, "/dev/null", 1);
  }
  ~NoComposeTable() {
    if (previous_) setenv(NAME, previous_->c_str(), 1);
    else unsetenv(NAME);
  }

 private:
  static constexpr const char* NAME = "XCOMPOSEFILE";
  std::optional<std::string> previous_;
};
#endif

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error, StageTimes* times) {
  const auto mark = [times](const char* stage) {
    if (times) times->Mark(stage);
  };
  auto fail = [&](std::string why) -> std::unique_ptr<Window> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  {
#ifndef __EMSCRIPTEN__
    const NoComposeTable noCompose;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
  }

  mark("video");
  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::string reasons;
  // Desktop GL first; a phone (or a driver without core 3.3) gets ES 3.0.
  // The browser's driver ignores the profile and gives WebGL 2 (ES 3.0) alone.
#ifdef __EMSCRIPTEN__
  for (bool es : {true}) {
#else
  for (bool es : {false, true}) {
#endif
    SetContextAttributes(es);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width > 0 ? options.width : 720, options.height > 0 ? options.height : 1280,
                                  flags);
    if (!w->window_) {
      reasons += std::string(es ? " ES 3.0: " : " GL 3.3: ") + SDL_GetError();
      continue;
    }
    mark("window");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->es_ = es;
      break;
    }
    reasons += std::string(es ? " ES 3.0: " : " GL 3.3: ") + SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) return fail("no OpenGL 3.3 or ES 3.0 context:" + reasons);
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Adaptive vsync where offered, plain vsync otherwise; none when asked.
  if (options.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  mark("gl context");
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::Size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode{};
  return SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

}  // namespace sph
