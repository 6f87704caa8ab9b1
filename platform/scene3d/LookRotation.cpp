/*
 * Builds an orthonormal frame from a forward and an up direction and converts it to a quaternion.
 */
#include "platform/scene3d/LookRotation.h"

#include <cmath>

namespace sph {

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float len = glm::length(forward);
  // Written as a negation so that a NaN length also gives the identity.
  if (!(len > 1e-9f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  glm::vec3 f = forward / len;
  glm::vec3 u = glm::length(up) > 1e-9f ? glm::normalize(up) : glm::vec3(0, 1, 0);
  if (std::abs(glm::dot(f, u)) > 0.9999f) u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  // Columns are the world images of right, up and forward.
  glm::vec3 r = glm::normalize(glm::cross(u, f));
  glm::vec3 realUp = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, realUp, f)));
}

}  // namespace sph
