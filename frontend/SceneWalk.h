#pragma once
// Gathers what the renderer draws from the engine's scene: the main camera's
// view, the first active light, and every active, enabled mesh renderer on a
// layer the camera draws. This is the one place that knows which components
// are visible; the renderer only sees the DrawList.
#include "frontend/DrawList.h"

namespace sph {

class Camera;
class Engine;

class SceneWalk {
 public:
  static constexpr float LABEL_HEIGHT = 0.42f;    // of the object's smaller side
  static constexpr float SHADOW_ALPHA = 0.4f;     // of a ball resting on a surface
  static constexpr float SHADOW_FADE_RADII = 4.0f;  // height, in radii, at which the shadow is gone

  // Without a camera the list holds no items and the clear colour only.
  // Besides the meshes: number labels, live particles, and a soft contact
  // shadow under each ball on the highest surface below it (none when
  // nothing is below), fading as the ball rises.
  static void Collect(Engine& engine, DrawList& out);
  // The same for another camera, for a view `aspect` wide over high (a
  // picture's rectangle).
  static void CollectView(Engine& engine, const Camera& camera, float aspect, DrawList& out);
};

}  // namespace sph
