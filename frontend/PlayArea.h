#pragma once
// The portrait play area inside a window of any shape. The interface is laid
// out for a 720 × 1280 portrait canvas scaled to the screen's width, so the
// game is given a screen no wider than 9:16: a wider window (landscape, or a
// portrait one dragged wide) shows the play area centred with bands at the
// sides; a window taller than any phone (9:22) gets bands above and below.
// Pointer positions are mapped through the same box.
#include <glm/glm.hpp>

namespace sph {

struct PlayArea {
  static constexpr float WIDEST = 9.0f / 16.0f;   // width / height
  static constexpr float TALLEST = 9.0f / 22.0f;

  glm::ivec2 origin{0};  // window pixels of the lower-left corner, origin bottom-left
  glm::ivec2 size{1};    // pixels, at least 1 × 1

  static PlayArea For(glm::ivec2 windowPixels);
  bool Contains(glm::vec2 windowPixel) const {
    return windowPixel.x >= static_cast<float>(origin.x) && windowPixel.y >= static_cast<float>(origin.y) &&
           windowPixel.x < static_cast<float>(origin.x + size.x) && windowPixel.y < static_cast<float>(origin.y + size.y);
  }
  bool operator==(const PlayArea&) const = default;
};

}  // namespace sph
