#pragma once
// Development aid: rolls its object along the course like the runner ball
// does (toward WayPointContro::instance's current target) and spins it about
// x. No role in play.
#include "platform/Component.h"

class TestMove : public sph::Component {
 public:
  float speed = 5.0f;            // scene units per second
  float _rotationSpeed = 20.0f;  // spin factor; degrees per second = factor × 35

  void Update() override;
};
