#include "frontend/PlayArea.h"

#include <algorithm>
#include <cmath>

namespace sph {

PlayArea PlayArea::For(glm::ivec2 window) {
  const glm::ivec2 w = glm::max(window, glm::ivec2(1));
  PlayArea a;
  a.size = w;
  const float aspect = static_cast<float>(w.x) / static_cast<float>(w.y);
  if (aspect > WIDEST) a.size.x = std::max(1, static_cast<int>(std::lround(static_cast<float>(w.y) * WIDEST)));
  else if (aspect < TALLEST) a.size.y = std::max(1, static_cast<int>(std::lround(static_cast<float>(w.x) / TALLEST)));
  a.size = glm::min(a.size, w);
  a.origin = (w - a.size) / 2;
  return a;
}

}  // namespace sph
