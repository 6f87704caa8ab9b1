#pragma once
// The six planes of a camera's view volume, for culling. Planes face inward:
// a point p is inside a plane (n, d) when dot(n, p) + d >= 0.
#include <array>

#include <glm/glm.hpp>

#include "platform/scene3d/Bounds.h"

namespace sph {

class Frustum {
 public:
  enum PlaneIndex { LEFT, RIGHT, BOTTOM, TOP, NEAR_PLANE, FAR_PLANE, PLANE_COUNT };

  Frustum() = default;
  // From a view-projection matrix whose clip space has x, y and z in -1..1
  // (the OpenGL convention, which Camera uses).
  static Frustum FromViewProjection(const glm::mat4& viewProjection);

  // True when any part of the box may be inside. Boxes that straddle a plane
  // count as inside; the test is conservative near the frustum's corners.
  bool Intersects(const Bounds& box) const;
  bool Contains(const glm::vec3& point) const;

  // (normal.xyz, d), normal of unit length.
  const glm::vec4& Plane(int index) const { return planes_[static_cast<size_t>(index)]; }

 private:
  std::array<glm::vec4, PLANE_COUNT> planes_{};
};

}  // namespace sph
