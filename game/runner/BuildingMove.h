#pragma once
// The scrolling buildings of scene style 1: they slide toward −z at four
// times the ball's speed while a run is on, and stand still otherwise.
#include <glm/glm.hpp>

#include "platform/Component.h"

class BuildingMove : public sph::Component {
 public:
  static constexpr float SPEED_FACTOR = 4.0f;     // × the ball's speed
  static constexpr float SPEED_DELAY = 0.5f;      // seconds after start

  float _speed = 0.0f;           // scene units per second
  glm::vec3 originPos{0.0f};     // local position at start

  void Start() override;
  void Update() override;
  // Back to the start, before each run.
  void ResetPosition();
};
