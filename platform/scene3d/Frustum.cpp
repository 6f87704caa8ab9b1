/*
 * Builds six inward-facing planes from a view-projection matrix and tests boxes and points against
 * them, rejecting at the first plane that has the shape wholly outside.
 */
#include "platform/scene3d/Frustum.h"

#include <cmath>

namespace sph {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
  // Rows of the matrix (glm stores columns): clip = row_i . p.
  auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f;
  // Clip space keeps -w <= x <= w, so the left side is x + w >= 0, which is r3 + r0.
  f.planes_[LEFT] = r3 + r0;
  f.planes_[RIGHT] = r3 - r0;
  f.planes_[BOTTOM] = r3 + r1;
  f.planes_[TOP] = r3 - r1;
  f.planes_[NEAR_PLANE] = r3 + r2;
  f.planes_[FAR_PLANE] = r3 - r2;
  for (auto& p : f.planes_) {
    float len = glm::length(glm::vec3(p));
    if (len > 0.0f) p /= len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const auto& p : planes_) {
    glm::vec3 n(p);
    // Extents (1, 2, 3) against the normal (0, -1, 0) reach 2.
    float reach = glm::dot(box.extents, glm::abs(n));
    if (glm::dot(n, box.center) + p.w + reach < 0.0f) return false;
  }
  return true;
}

bool Frustum::Contains(const glm::vec3& point) const {
  for (const auto& p : planes_)
    if (glm::dot(glm::vec3(p), point) + p.w < 0.0f) return false;
  return true;
}

}  // namespace sph
