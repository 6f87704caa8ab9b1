#pragma once
// An interface picture that is a live view of the 3D scene: what `camera`
// sees, drawn by the front end into this node's rectangle (at the node's
// place in the painting order, clipped like the node's images, the node's
// children over it). The camera films a stage on Layers::PICTURE (and has
// forPicture set), so the picture is the game's own objects as the renderer
// draws them, and the same in every frame it is shown. Headless runs keep it
// as data.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {

class Camera;

class SceneImage : public Component {
 public:
  Ref<Camera> camera;
};

}  // namespace sph
