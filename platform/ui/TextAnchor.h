#pragma once
// Where a text sits in its rectangle, and where a layout group puts its
// children in the space it has.
#include <glm/glm.hpp>

namespace sph {

enum class TextAnchor {
  UPPER_LEFT,
  UPPER_CENTER,
  UPPER_RIGHT,
  MIDDLE_LEFT,
  MIDDLE_CENTER,
  MIDDLE_RIGHT,
  LOWER_LEFT,
  LOWER_CENTER,
  LOWER_RIGHT,
};

// The anchor as fractions of the free space: x from the left edge (0, 0.5, 1)
// and y from the top edge (0, 0.5, 1), the way layout groups measure.
inline glm::vec2 AnchorFractionFromTopLeft(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3)};
}

}  // namespace sph
