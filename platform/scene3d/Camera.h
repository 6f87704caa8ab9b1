#pragma once
// The rendering camera: what the front end draws from, and what visibility
// is tested against. Its pose is its object's world pose; it looks along its
// forward axis (+z), +x to the right, +y up. Virtual cameras (VirtualCamera)
// drive it through the CameraBrain.
//
// Clip space follows OpenGL (x, y, z in -1..1, z = -1 at the near plane).
// Screen points are pixels with the origin at the bottom left, as the input
// reports them; their z is the distance in front of the camera along its
// forward axis (negative behind it).
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Layers.h"
#include "platform/scene3d/Frustum.h"

namespace sph {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;      // vertical, degrees (kept within 1..179 when used)
  float nearClipPlane = 0.3f;     // scene units, > 0
  float farClipPlane = 1000.0f;   // scene units, beyond the near plane
  // Layers this camera draws and sees, one bit per layer: by default all but
  // the picture stages' layer.
  uint32_t cullingMask = ~(1u << Layers::PICTURE);
  // Films a stage for an interface picture (SceneImage): never the main
  // camera, never driven by the virtual cameras.
  bool forPicture = false;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  // Width over height of the screen (Screen::width() / Screen::height()).
  float aspect() const;
  glm::mat4 ViewMatrix() const;  // world to camera space (+z forward)
  glm::mat4 ProjectionMatrix() const;
  // The same lens for a view of another shape (width over height).
  glm::mat4 ProjectionMatrix(float viewAspect) const;
  glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
  // Remade only when the camera moved, its lens changed or the screen did:
  // the visibility test asks every camera every frame.
  Frustum GetFrustum() const;
  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // A screen point (pixels, z = distance in front) back to the world.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

  // The camera tagged "MainCamera" that is active and enabled; failing that,
  // the first active and enabled camera that films no picture; nullptr when
  // there is none.
  static Camera* main();

  // Joins the per-engine list the systems read; a subclass that overrides
  // Awake calls this one too.
  void Awake() override;

 private:
  struct FrustumCache {
    bool valid = false;
    uint64_t stamp = 0;  // the transform's change stamp
    float fieldOfView = 0, nearClipPlane = 0, farClipPlane = 0;
    int screenWidth = 0, screenHeight = 0;
    Frustum frustum;
  };
  mutable FrustumCache frustumCache_;
};

}  // namespace sph
