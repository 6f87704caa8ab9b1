/*
 * Derives one scale and the canvas size from the window, then converts between the two spaces with
 * them.
 */
#include "frontend/CanvasProjection.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace sph {

CanvasProjection::CanvasProjection(glm::ivec2 windowPixels, float matchWidthOrHeight, glm::vec2 reference)
    : window_(glm::max(glm::vec2(windowPixels), glm::vec2(1.0f))) {
  // Sizes of at least 1 keep the logarithms below finite.
  reference = glm::max(reference, glm::vec2(1.0f));
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(window_.x / reference.x);
  const float logH = std::log2(window_.y / reference.y);
  // Blending logarithms gives a geometric mean: twice the reference width at the reference height,
  // with a match of 0.5, scales by about 1.414.
  scale_ = std::exp2(logW + (logH - logW) * m);
  canvasSize_ = window_ / scale_;
}

glm::mat4 CanvasProjection::CanvasToClip() const {
  return glm::ortho(0.0f, canvasSize_.x, 0.0f, canvasSize_.y, -1.0f, 1.0f);
}

glm::vec2 CanvasProjection::WindowToCanvas(glm::vec2 p) const {
  // The flip uses window pixels, so it has to come before the division.
  return glm::vec2(p.x, window_.y - p.y) / scale_;
}

}  // namespace sph
