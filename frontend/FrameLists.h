#pragma once
// Everything one presented frame shows, gathered before anything is drawn:
// the window and its play area, the parts drawn, the 3D view, the interface
// (scene spots and the ad network's pictures included) and the view of each
// live picture. Two frames whose lists compare equal put the same pixels on
// screen, so the second need not be drawn at all.
#include <vector>

#include <glm/glm.hpp>

#include "frontend/DrawList.h"
#include "frontend/PlayArea.h"
#include "frontend/UiDrawList.h"

namespace sph {

struct FrameLists {
  glm::ivec2 window{0};  // drawable pixels
  PlayArea area;
  int parts = 0;         // DesktopView::Part bits
  DrawList scene;        // with the play area's camera
  UiDrawList ui;         // in painting order
  std::vector<DrawList> ports;  // one for each of ui.ports, in the same order

  bool operator==(const FrameLists&) const = default;
};

}  // namespace sph
