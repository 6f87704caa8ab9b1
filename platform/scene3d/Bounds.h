#pragma once
// An axis-aligned box: a centre and half-sizes (extents), in whatever space
// the owner says (a renderer's local bounds are in its object's local units,
// its world bounds in scene units).
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace sph {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size along each axis, never negative

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, glm::abs(max - min) * 0.5f};
  }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }

  bool Contains(const glm::vec3& p) const {
    glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  void Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

  // The box that holds this box after an affine transform (rotation, scale,
  // translation): the centre is transformed, and each world half-size is the
  // sum of the absolute matrix entries times the local half-sizes.
  Bounds Transformed(const glm::mat4& m) const {
    Bounds out;
    out.center = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int row = 0; row < 3; ++row) {
      float e = 0.0f;
      for (int col = 0; col < 3; ++col) e += std::abs(m[col][row]) * extents[col];
      out.extents[row] = e;
    }
    return out;
  }
};

}  // namespace sph
