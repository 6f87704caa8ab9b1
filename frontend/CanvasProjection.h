#pragma once
// Maps the interface's portrait reference canvas (720 × 1280 canvas units,
// origin bottom-left, y up) onto a window of any size. The scale matches the
// window width, the height, or a log-scale blend of the two
// (matchWidthOrHeight 0..1), as the interface model lays itself out; the
// canvas then spans the whole window, so its size in canvas units differs
// from the reference when the window's aspect does.
#include <glm/glm.hpp>

namespace sph {

class CanvasProjection {
 public:
  static constexpr glm::vec2 REFERENCE{720.0f, 1280.0f};

  explicit CanvasProjection(glm::ivec2 windowPixels, float matchWidthOrHeight = 0.0f,
                            glm::vec2 reference = REFERENCE);

  float scaleFactor() const { return scale_; }  // window pixels per canvas unit
  glm::vec2 canvasSize() const { return canvasSize_; }
  // Orthographic projection from canvas units to clip space.
  glm::mat4 CanvasToClip() const;
  // A window position as SDL reports it (pixels, origin top-left, y down) to canvas units.
  glm::vec2 WindowToCanvas(glm::vec2 windowTopLeft) const;
  // Canvas units to window pixels, origin bottom-left (the screen positions of the game).
  glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const { return canvasPoint * scale_; }

 private:
  glm::vec2 window_;
  float scale_ = 1.0f;
  glm::vec2 canvasSize_;
};

}  // namespace sph
