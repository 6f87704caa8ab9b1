#pragma once
// The follow scene's player: a spline follower carries this object along the
// course; its first child is the holder that steering moves sideways (local
// x, within ±7); the holder's children 0 … 10 are the value balls 2 … 2048,
// one shown at a time. Past the finish line the follower lets go and the
// object flies straight along +z over the stair until the ball stops on the
// block of its own value.
#include <array>

#include <glm/glm.hpp>

#include "core/Constants.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace sph {
class GameObject;
class SplineFollower;
class Transform;
}  // namespace sph

class FollowPlayer : public sph::Component {
 public:
  static inline sph::Ref<FollowPlayer> instance;

  static constexpr std::array<int, 11> SCORE_BALL = {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};
  static constexpr std::array<int, 11> SCORE_COIN_ARR = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200};
  static constexpr int LAST_BALL = 10;
  // Spin of the shown ball: rotationSpeed × this, degrees per second.
  static constexpr float SPIN_FACTOR = 35.0f;
  // A drag across the whole screen width asks for this many units sideways;
  // the holder stays within ±STEER_LIMIT and closes STEER_LERP of the gap a frame.
  static constexpr float DRAG_SCREEN_UNITS = 20.0f;
  static constexpr float STEER_LIMIT = 7.0f;
  static constexpr float STEER_LERP = 0.09f;
  // The run rides the spline from this fraction of it to its end.
  static constexpr double CLIP_FROM = 0.1;
  static constexpr glm::vec3 BALL_START_POSITION{0.0f, 2.0f, 0.0f};  // holder-local
  static constexpr glm::vec3 BALL_START_ANGLES{30.0f, 0.0f, 0.0f};   // degrees
  // A merge speeds the follower up by this factor for this many seconds.
  static constexpr float MERGE_BOOST = 1.2f;
  static constexpr float MERGE_BOOST_SECONDS = 1.0f;

  glm::vec3 _mouse_pos_start{0.0f};
  float _position_x = 0.0f;
  glm::vec3 _mouse_pos{0.0f};
  float _sphere_x = 0.0f;
  int childBallID = 0;
  float rotationSpeed = 10.0f;
  float finishLineSpeed = 20.0f;  // scene units per second past the finish line
  sph::Ref<sph::SplineFollower> follower;
  Constants::PLAYER_BALL_STATUS e_PLAYER_BALL_STATUS = Constants::PLAYER_BALL_STATUS::ROAD;
  bool flag = false;  // a merge or an obstacle hit is being carried out
  bool fl = false;    // development switch: freezes time after every frame

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  // Parks ball 2 at the start of the controller's current map.
  void ResetPlayer();

  sph::Transform* Holder() const;
  sph::GameObject* Ball(int index) const;
  sph::GameObject* CurrentBall() const { return Ball(childBallID); }
  int Score() const;
  // How far the run has come, 0 … 1: distance covered along the spline since
  // the start over the distance from the start to the finish line; 1 once the
  // ball has crossed the line.
  float TrackProgress() const;
  float runningSpeed() const;
  void SetRunningSpeed(float speed);
  static int level();
  static void SetLevel(int level);

  // The merge of the shown ball `ball` with `other` (see FollowPlayerChild).
  void PlayerBallUpgrade(sph::GameObject* ball, sph::GameObject* other);
  // Draws `target` toward `follower` (a roadside ball) or `follower` toward
  // `target`, for `time` seconds; then swaps in the next ball.
  sph::Routine MoveToTarget(sph::Ref<sph::GameObject> follower, sph::Ref<sph::GameObject> target, float speed,
                            float time);

 private:
  void Steer();
  sph::Routine NormalSpeed();
};
