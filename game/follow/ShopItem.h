#pragma once
// The store's turntable: spins the shown ball about its vertical axis, and
// while the pointer is held anywhere on the screen turns it by the drag
// (rotateScale degrees per screen unit); releasing resumes the spin.
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class ShopItem : public sph::Component {
 public:
  static constexpr float SPIN_DEGREES_PER_SECOND = 250.0f;  // × rotateScale

  sph::Ref<sph::GameObject> targetTransform;
  bool isRotate = false;
  glm::vec3 startPoint{0.0f};
  glm::vec3 startAngel{0.0f};
  float rotateScale = 1.0f;

  void OnEnable() override { isRotate = false; }
  void OnDisable() override { isRotate = false; }
  void Update() override;
};
