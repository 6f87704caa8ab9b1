#pragma once
// A directional light (the sun of a course): it shines along its object's
// forward axis from infinitely far away. Kept as data for the front end.
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Transform.h"

namespace sph {

class Light : public Component {
 public:
  glm::vec3 color{1.0f, 0.96f, 0.84f};  // linear RGB
  float intensity = 1.0f;               // multiplier of colour, >= 0
  bool shadows = false;

  // World direction the light travels (unit length).
  glm::vec3 Direction() const { return transform()->Forward(); }
};

}  // namespace sph
