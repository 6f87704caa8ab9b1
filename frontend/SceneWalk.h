#pragma once
// Gathers what the renderer draws from the engine's scene: the main camera's
// view, the first active light, and every active, enabled mesh renderer on a
// layer the camera draws. This is the one place that knows which components
// are visible; the renderer only sees the DrawList.
#include "frontend/DrawList.h"

namespace sph {

class Engine;

class SceneWalk {
 public:
  // Without a camera the list holds no items and the clear colour only.
  static void Collect(Engine& engine, DrawList& out);
};

}  // namespace sph
