#pragma once
// A follow camera: after all frame work it stays `distance` behind and
// `height` above its target, turning toward the target's heading and
// rising or sinking to its height with damping, keeping the target's x so
// the ball stays centred across the road.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class SmoothFollowNormal : public sph::Component {
 public:
  static inline sph::Ref<SmoothFollowNormal> instance;

  sph::Ref<sph::GameObject> target;
  float distance = 10.0f;        // scene units behind the target
  float height = 5.0f;           // scene units above the target
  float offsetAngleY = 0.0f;     // degrees added to the target's heading
  float heightDamping = 2.0f;    // per second
  float rotationDamping = 3.0f;  // per second

  void Awake() override;
  void LateUpdate() override;
};
