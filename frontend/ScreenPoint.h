#pragma once
// Where a world point lands in a viewport: its pixel, its window depth and
// how many pixels a world unit across the view spans there, for things
// drawn camera-facing at a size in world units (labels, particles). No GL.
#include <glm/glm.hpp>

#include "frontend/DrawList.h"

namespace sph {

struct ScreenPoint {
  glm::vec2 pixel{0.0f};  // from the viewport's lower-left corner
  float depth = 0.0f;     // normalised device depth, -1 (near) .. 1 (far)
  float scale = 0.0f;     // pixels per world unit along the camera's up

  // False for a point behind the camera or outside the depth range.
  static bool Of(const DrawCamera& camera, glm::vec3 world, glm::vec2 viewport, ScreenPoint& out);
};

}  // namespace sph
