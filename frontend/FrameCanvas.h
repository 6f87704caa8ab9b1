#pragma once
// The picture the frames are drawn into, kept from frame to frame (a
// window's back buffer is not: after a swap its pixels are undefined), so
// a frame may redraw only what changed over the last one's picture.
// Presenting copies it into the window's back buffer. Needs a current
// context for every call, destruction included.
#include <glm/glm.hpp>

namespace sph {

class FrameCanvas {
 public:
  FrameCanvas() = default;
  ~FrameCanvas();
  FrameCanvas(const FrameCanvas&) = delete;
  FrameCanvas& operator=(const FrameCanvas&) = delete;

  // Binds the canvas, `size` pixels, for drawing and reading. False when
  // its pixels say nothing of the last frame (just made or resized: draw
  // all of it) or it cannot be made (the window's own buffer is bound then).
  bool Bind(glm::ivec2 size);
  // Binds the window's own buffer instead.
  static void Unbind();
  // Copies the canvas into the window's back buffer and binds the canvas again.
  void CopyToWindow();
  bool ok() const { return framebuffer_ != 0; }
  // Deletes it (the next Bind makes a fresh one).
  void Release();

 private:
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
  bool failed_ = false;  // the driver could not make one: draw to the window
};

}  // namespace sph
