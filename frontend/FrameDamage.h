#pragma once
// Where two frames can differ on screen: the window-pixel boxes that hold
// every pixel a changed item covered in either frame, so the new frame need
// only be drawn inside them over the old one's picture. Whatever moves the
// whole picture (the window, the play area, the camera, the light, the sky,
// a live picture, an item more or fewer) damages all of it.
#include <vector>

#include <glm/glm.hpp>

#include "frontend/FrameLists.h"

namespace sph {

class FrameDamage {
 public:
  // Boxes are merged down to this many; past it, into one.
  static constexpr size_t MAX_BOXES = 3;
  // Pixels added around each changed item (rounding, anti-aliased edges).
  static constexpr int MARGIN = 2;
  // Boxes covering more than this share of the window become the whole window.
  static constexpr float WHOLE_SHARE = 0.6f;

  // Boxes (x, y, width, height; window pixels, origin bottom-left, inside
  // the window, none overlapping) to redraw `next` over `drawn`; empty when
  // the frames look the same, the whole window when anything global changed.
  static std::vector<glm::ivec4> Between(const FrameLists& drawn, const FrameLists& next);
};

}  // namespace sph
