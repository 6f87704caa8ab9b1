#pragma once
// World-wide physics settings of the current engine (its PhysicsWorld is made
// on first use).
#include <glm/glm.hpp>

namespace sph {

class Physics {
 public:
  static void SetGravity(const glm::vec3& g);
  static glm::vec3 gravity();
  // Layers 0..31. Ignored pairs neither collide nor trigger.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace sph
