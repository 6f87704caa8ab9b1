/*
 * Fits the largest centred area of the ratio ASPECT into a window, and builds the matrix that
 * carries the area's clip coordinates to the window's.
 */
#include "frontend/PlayArea.h"

#include <algorithm>
#include <cmath>

namespace sph {

PlayArea PlayArea::For(glm::ivec2 window) {
  // Keeps the division below defined for a window of zero height.
  const glm::ivec2 w = glm::max(window, glm::ivec2(1));
  PlayArea a;
  a.size = w;
  const float aspect = static_cast<float>(w.x) / static_cast<float>(w.y);
  if (aspect > ASPECT) a.size.x = std::max(1, static_cast<int>(std::lround(static_cast<float>(w.y) * ASPECT)));
  else if (aspect < ASPECT) a.size.y = std::max(1, static_cast<int>(std::lround(static_cast<float>(w.x) / ASPECT)));
  a.size = glm::min(a.size, w);
  a.origin = (w - a.size) / 2;
  return a;
}

glm::mat4 PlayArea::AreaToWindowClip(glm::ivec2 window) const {
  const glm::vec2 w = glm::max(glm::vec2(window), glm::vec2(1.0f));
  const glm::vec2 s = glm::vec2(size) / w;
  // At a window width of 200, size 100 and origin 0 give s = 0.5 and t = -0.5, so the left edge -1
  // stays at -1.
  const glm::vec2 t = (glm::vec2(size) + 2.0f * glm::vec2(origin)) / w - 1.0f;
  glm::mat4 m(1.0f);  // column-major: x' = s.x x + t.x w, y' = s.y y + t.y w
  m[0][0] = s.x;
  m[1][1] = s.y;
  m[3][0] = t.x;
  m[3][1] = t.y;
  return m;
}

}  // namespace sph
