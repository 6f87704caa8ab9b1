/*
 * Turns the camera's pose and lens into view and projection matrices, a cached frustum, and
 * conversions between world and screen points. The public lens fields may hold any value, so the
 * projection and ScreenToWorldPoint read them through SaneLens. Awake enters the camera in the
 * engine's CameraBrain, which main() later asks for the main camera.
 */
#include "platform/scene3d/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/scene3d/CameraBrain.h"

namespace sph {
namespace {

struct Lens {
  float fovRadians, nearPlane, farPlane;
};

Lens SaneLens(const Camera& c) {
  float fov = std::isfinite(c.fieldOfView) ? std::clamp(c.fieldOfView, 1.0f, 179.0f) : 60.0f;
  float n = std::isfinite(c.nearClipPlane) ? std::max(c.nearClipPlane, 1e-3f) : 0.3f;
  float f = std::isfinite(c.farClipPlane) ? c.farClipPlane : 1000.0f;
  // Keeps the depth range from being empty or reversed: near 10 with far 5 gives a far plane of
  // 10.011.
  if (f <= n * 1.001f) f = n * 1.001f + 1e-3f;
  return {glm::radians(fov), n, f};
}

}  // namespace

float Camera::aspect() const {
  int w = Screen::width(), h = Screen::height();
  return (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform* t = transform();
  // The conjugate is the inverse only for a unit quaternion, hence the normalize. The translation
  // is applied to a point before this rotation.
  glm::mat4 v = glm::mat4_cast(glm::conjugate(glm::normalize(t->Rotation())));
  return glm::translate(v, -t->Position());
}

glm::mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(aspect()); }

Frustum Camera::GetFrustum() const {
  FrustumCache& c = frustumCache_;
  const uint64_t stamp = transform()->ChangeStamp();
  const int w = Screen::width(), h = Screen::height();
  // The raw fields are compared, so a NaN lens value never matches and the frustum is rebuilt on
  // each call.
  if (!c.valid || c.stamp != stamp || c.fieldOfView != fieldOfView || c.nearClipPlane != nearClipPlane ||
      c.farClipPlane != farClipPlane || c.screenWidth != w || c.screenHeight != h) {
    c = {true, stamp, fieldOfView, nearClipPlane, farClipPlane, w, h,
         Frustum::FromViewProjection(ViewProjectionMatrix())};
  }
  return c.frustum;
}

glm::mat4 Camera::ProjectionMatrix(float viewAspect) const {
  Lens l = SaneLens(*this);
  if (!std::isfinite(viewAspect) || viewAspect <= 0.0f) viewAspect = 1.0f;
  // Left-handed: camera space looks down +z, as the scene's forward axis.
  return glm::perspectiveLH_NO(l.fovRadians, viewAspect, l.nearPlane, l.farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
  float depth = clip.w;  // camera-space z for this projection
  // Avoids dividing by zero for a point in the camera's own plane; depth above keeps the true
  // value. Behind the camera w is negative, so x and y come out mirrored.
  if (std::abs(clip.w) < 1e-12f) clip.w = 1e-12f;
  glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
          (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::height()), depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  Lens l = SaneLens(*this);
  float w = static_cast<float>(std::max(Screen::width(), 1)), h = static_cast<float>(std::max(Screen::height(), 1));
  glm::vec2 ndc(screen.x / w * 2.0f - 1.0f, screen.y / h * 2.0f - 1.0f);
  float halfH = std::tan(l.fovRadians * 0.5f);
  // At 90 degrees halfH is 1, so a point on the top edge with z = 5 lies 5 units above the view
  // axis. A z of 0 gives the camera's position.
  glm::vec3 local(ndc.x * halfH * aspect() * screen.z, ndc.y * halfH * screen.z, screen.z);
  const Transform* t = transform();
  return t->Position() + t->Rotation() * local;
}

Camera* Camera::main() {
  Engine* e = Engine::CurrentOrNull();
  // GetSystem rather than Of, so asking for the main camera never creates a brain.
  CameraBrain* brain = e ? e->GetSystem<CameraBrain>() : nullptr;
  return brain ? brain->MainCamera() : nullptr;
}

void Camera::Awake() { CameraBrain::Of(*gameObject()->engine()).Register(this); }

}  // namespace sph
