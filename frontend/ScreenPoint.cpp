/*
 * Projects the point and a second one a unit along the camera's up; the pixel distance between the
 * two is the scale.
 */
#include "frontend/ScreenPoint.h"

namespace sph {

bool ScreenPoint::Of(const DrawCamera& camera, glm::vec3 p, glm::vec2 viewport, ScreenPoint& out) {
  const glm::vec4 c = camera.viewProjection * glm::vec4(p, 1.0f);
  // Tested before the divide; each failure leaves `out` unwritten.
  if (c.w <= 1e-4f) return false;
  const glm::vec3 ndc = glm::vec3(c) / c.w;
  if (ndc.z < -1.0f || ndc.z > 1.0f) return false;
  const glm::vec4 u = camera.viewProjection * glm::vec4(p + camera.up, 1.0f);
  if (u.w <= 1e-4f) return false;
  const glm::vec2 toPixels = viewport * 0.5f;
  out.pixel = (glm::vec2(ndc) * 0.5f + 0.5f) * viewport;
  out.depth = ndc.z;
  out.scale = glm::length((glm::vec2(u) / u.w - glm::vec2(ndc)) * toPixels);
  return true;
}

}  // namespace sph
