#pragma once
// The colour of each ball value, 2 to 2048: the same colours as the burst
// effect of a merge, so a ball and its burst match.
#include <glm/glm.hpp>

namespace sph {

class BallPalette {
 public:
  static constexpr int COLOUR_COUNT = 11;
  // Index into the table: integer part of log2(value) − 1, so 2 → 0 and
  // 2048 → 10. Values below 2 take the first colour, values above 2048 the last.
  static int IndexFor(long long value);
  // Opaque colour, components 0..1.
  static glm::vec4 ColourFor(long long value);
  static glm::vec4 ColourAt(int index);  // index clamped to the table
};

}  // namespace sph
