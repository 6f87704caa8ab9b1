#pragma once
// What carries the second scene's ball: a spline follower takes the player
// object along the course while the controller says PLAYING, and a
// horizontal drag moves the value-ball holder sideways (its local x, within
// ±STEER_LIMIT). From the finish line on the follower lets go and the object
// runs straight along +z over the stair until the ball has stopped on the
// block of its own value. In every other state the ball stays where it is.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class SplineFollower;
class SplineComputer;
}  // namespace sph

class SecondMover : public sph::Component {
 public:
  static inline sph::Ref<SecondMover> Instance;

  // A drag across the whole screen width asks for this many units sideways;
  // the holder closes STEER_LERP of the gap to its target each frame.
  static constexpr float DRAG_SCREEN_UNITS = 20.0f;
  static constexpr float STEER_LIMIT = 7.0f;
  static constexpr float STEER_LERP = 0.09f;
  // Spin of the shown ball: the player's rotationSpeed × this, degrees per second.
  static constexpr float SPIN_FACTOR = 35.0f;

  sph::Ref<sph::SplineFollower> follower;
  sph::Ref<sph::SplineComputer> course;
  float runSpeed = 14.0f;     // scene units per second along the course
  float finishSpeed = 12.0f;  // scene units per second past the finish line
  double startPercent = 0.0;  // where on the course the ball waits at home

  void Awake() override;
  void Start() override;
  void Update() override;

  // The steering target of the holder's local x, for the bot and tests.
  float SteerTarget() const { return steerTarget_; }

 private:
  void Steer();
  void Spin(float dt);

  float dragStartX_ = 0.0f;     // screen pixels
  float holderStartX_ = 0.0f;   // holder's local x when the drag began
  float steerTarget_ = 0.0f;
};
