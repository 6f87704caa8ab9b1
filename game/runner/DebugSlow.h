#pragma once
// Development aid: runs the whole game at a fifth of its speed, physics
// included (the physics step shrinks with the time scale so motion stays
// smooth). Not placed in shipped scenes.
#include "platform/Component.h"

class DebugSlow : public sph::Component {
 public:
  static constexpr float SLOW_SCALE = 0.2f;

  float fixedDeltaTime = 0.02f;  // seconds: the physics step found at start

  void Start() override;
  void Update() override;
};
