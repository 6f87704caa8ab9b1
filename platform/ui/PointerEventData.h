#pragma once
// What the event system knows about the primary pointer while it routes one
// press: positions in screen pixels (origin bottom-left) and the objects that
// receive the press and the drag.
#include <glm/glm.hpp>

#include "platform/GameObject.h"
#include "platform/Object.h"

namespace sph {

struct PointerEventData {
  glm::vec2 position{0.0f};       // now, screen pixels
  glm::vec2 delta{0.0f};          // movement since the previous frame, screen pixels
  glm::vec2 pressPosition{0.0f};  // where the press began
  double pressTime = 0.0;         // real seconds since start-up when the press began

  Ref<GameObject> pointerCurrentRaycast;  // top-most raycast target under the pointer now
  Ref<GameObject> rawPointerPress;        // raycast target hit by the press
  Ref<GameObject> pointerPress;           // object whose press handler took the press (or its click handler)
  Ref<GameObject> pointerDrag;            // object that receives the drag of this press

  bool eligibleForClick = false;  // cleared when a drag on another object takes the press over
  bool dragging = false;
  // A handler of the potential drag may clear it so that the drag starts at the
  // first movement (sliders do).
  bool useDragThreshold = true;
};

}  // namespace sph
