#pragma once
// The rotation that points forward (+z) along a direction, the way paths and
// cameras aim.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sph {

// Forward (+z) along `forward`, up leaning toward `up`. When the two are
// parallel, world +z (or +x when forward is along z) stands in for `up`. A
// zero `forward` gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

}  // namespace sph
