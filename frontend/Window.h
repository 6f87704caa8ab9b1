#pragma once
// The SDL2 window with its OpenGL context: OpenGL 3.3 core where the driver
// has it, OpenGL ES 3.0 otherwise (phones). Portrait 720 × 1280 by default,
// resizable.
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

namespace sph {

class StageTimes;

struct WindowOptions {
  int width = 720;
  int height = 1280;
  bool vsync = true;
  bool hidden = false;  // for off-screen runs (screenshots)
  std::string title = "Sphaera";
};

class Window {
 public:
  // Null, with the reason in `error`, when there is no display or no usable
  // GL context. With `times`, marks "video", "window" and "gl context".
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error, StageTimes* times = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  glm::ivec2 Size() const;          // window points (mouse coordinates)
  glm::ivec2 DrawableSize() const;  // pixels
  bool isEs() const { return es_; }
  uint32_t id() const { return SDL_GetWindowID(window_); }
  void Present() { SDL_GL_SwapWindow(window_); }
  // The GL context current on the calling thread, or on none (before
  // another thread takes the window over).
  void MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }
  void Release() { SDL_GL_MakeCurrent(window_, nullptr); }
  // The refresh rate of the display the window is on, in Hz; 0 when the
  // driver does not say.
  int RefreshRate() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool es_ = false;
};

}  // namespace sph
