#include "frontend/PlayArea.h"

#include <algorithm>
#include <cmath>

namespace sph {

PlayArea PlayArea::For(glm::ivec2 window) {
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

}  // namespace sph
