#pragma once
// The second scene's player: which of its eleven value balls is shown and
// the spin and jump figures the controller uses. Its first child holds the
// value balls 2 … 2048 in order (ball i carries the tag "2^(i+1)"). What
// carries it along the course is the scene's SecondMover; the drag fields
// below are kept for the layout and not read by this mode.
#include <array>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace sph {
class GameObject;
class Transform;
}  // namespace sph

class SecondPlayer : public sph::Component {
 public:
  static inline sph::Ref<SecondPlayer> Instance;

  static constexpr std::array<int, 11> SCORE_BALL = {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};
  static constexpr std::array<int, 11> SCORE_COIN_ARR = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2000};
  static constexpr int LAST_BALL = 10;
  static constexpr float TOP_SPIN = 35.0f;  // rotationSpeed once the ball is 2048
  // The merge's approach runs 0 → 1 over this many seconds (× its speed factor).
  static constexpr float MERGE_STEP_SECONDS = 0.3f;
  static constexpr float ABSORBED_SCALE = 0.1f;

  int childBallID = 0;
  float runnerSpeed = 10.0f;       // not read by this mode
  float runnerSpeedJump = 15.0f;   // not read by this mode
  float runnerJumpForce = 10.0f;   // upward impulse on each stair step, newton-seconds
  float rotationSpeed = 10.0f;     // spin factor of the shown ball
  bool flag = false;               // a merge or an obstacle hit is being carried out
  glm::vec3 _mouse_pos_start{0.0f};
  float _position_x = 0.0f;
  glm::vec3 _mouse_pos{0.0f};
  float _sphere_x = 0.0f;
  std::map<std::string, glm::vec3> initPosition;

  void Awake() override;

  int Score() const;
  void SetRotate(float r) { rotationSpeed = r; }
  void SetRunner() {}
  void SetRunnerSpeed() {}

  sph::Transform* Holder() const;
  sph::GameObject* Ball(int index) const;
  sph::GameObject* CurrentBall() const { return Ball(childBallID); }

  // Draws `other` (a roadside ball) into `target` (a value ball) for `time`
  // seconds at `speed`, then shows the ball after `target`. Runs on the
  // player, which outlives the value ball being hidden.
  sph::Routine Merge(sph::Ref<sph::GameObject> other, sph::Ref<sph::GameObject> target, float speed, float time);
};
