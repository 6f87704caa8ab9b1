#pragma once
// The portrait play area inside a window of any shape. The interface is laid
// out on a 720 × 1280 portrait canvas scaled to the screen's width, its
// pages placed from the screen's centre, so the game is given a 9:16 screen:
// a wider window (landscape, or a portrait one dragged wide) shows the play
// area centred with bands at the sides, a taller one with bands above and
// below, and every control keeps its place. Pointer positions are mapped
// through the same box. The 3D view is not boxed: it is drawn over the whole
// window with the play area's projection widened (or heightened) to it, so
// the play area shows exactly what a 9:16 screen would and the rest of the
// window shows more of the same scene.
#include <glm/glm.hpp>

namespace sph {

struct PlayArea {
  static constexpr float ASPECT = 9.0f / 16.0f;  // width / height

  glm::ivec2 origin{0};  // window pixels of the lower-left corner, origin bottom-left
  glm::ivec2 size{1};    // pixels, at least 1 × 1

  static PlayArea For(glm::ivec2 windowPixels);
  // Takes clip coordinates of a projection made for the play area to clip
  // coordinates of the whole window: the play area's corners land on its
  // place in the window, everything outside it on the rest.
  glm::mat4 AreaToWindowClip(glm::ivec2 windowPixels) const;
  bool Contains(glm::vec2 windowPixel) const {
    return windowPixel.x >= static_cast<float>(origin.x) && windowPixel.y >= static_cast<float>(origin.y) &&
           windowPixel.x < static_cast<float>(origin.x + size.x) && windowPixel.y < static_cast<float>(origin.y + size.y);
  }
  bool operator==(const PlayArea&) const = default;
};

}  // namespace sph
