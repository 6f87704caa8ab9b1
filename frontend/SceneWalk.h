#pragma once
// Gathers what the renderer draws from the engine's scene. This is the one
// place that knows which components are visible; the renderer only sees the
// DrawList.
//
// The scene's own renderers and cameras are not available to the front end
// yet, so Collect builds a fixed demonstration scene — a road on a ground
// plane and a row of balls in their value colours, each with a soft contact
// shadow — animated by the engine's game time. It exercises every mesh shape,
// the light and the translucent pass.
#include "frontend/DrawList.h"

namespace sph {

class Engine;

class SceneWalk {
 public:
  // `aspect` is width / height of the target.
  static void Collect(Engine& engine, float aspect, DrawList& out);
  // The demonstration scene at game time `seconds`.
  static void DemoScene(float seconds, float aspect, DrawList& out);
};

}  // namespace sph
