#pragma once
// The runner's player: picks and loads the course at scene start, rolls along
// the course's waypoints at its speed, turns the horizontal drag into the
// ball's lateral position (the holder's local y, kept within ±7), spins the
// visible ball, eases the speed back to cruising, and holds which of its 11
// balls is active. Child 0 is the ball holder (balls 2 … 2048 in order);
// child 1 is shown from the finish line on.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Prefab.h"

class WayPointContro;
class WayPoint;

class Player : public sph::Component {
 public:
  static inline sph::Ref<Player> instance;

  static constexpr std::array<int, 11> SCORE_BALL = {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};
  // Gold paid at the finish for each ball (200 for 2048, not 110).
  static constexpr std::array<int, 11> SCORE_COIN_ARR = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200};
  static constexpr int STATIC_COURSES = 8;
  // Path length the ball counts as rolled when a course begins.
  static constexpr float START_DISTANCE = 3.7f;
  // Spin of the shown ball: _rotationSpeed × this, degrees per second.
  static constexpr float SPIN_FACTOR = 35.0f;
  // Steering: a drag across the whole screen width asks for this many units
  // of lateral move; the holder's local y stays within ±STEER_LIMIT and
  // closes STEER_LERP of the remaining gap each frame.
  static constexpr float DRAG_SCREEN_UNITS = 20.0f;
  static constexpr float STEER_LIMIT = 7.0f;
  static constexpr float STEER_LERP = 0.09f;
  // Speed easing back to cruising: fraction per second of the gap (× frame time, at most 1).
  static constexpr float SPEED_EASING = 4.0f;

  float _speed = 12.0f;          // scene units per second
  float _rotationSpeed = 12.0f;  // spin factor; degrees per second = factor × 35
  int childBallID = 0;           // 0 (ball 2) … 10 (ball 2048)
  glm::vec3 _mouse_pos_start{0.0f};
  glm::vec3 _mouse_pos{0.0f};
  float _position_x = 0.0f;
  float _sphere_x = 0.0f;
  int _end = 0;
  float _distanceTravelled = 3.7f;
  int pathCreatorID = 0;  // course index
  sph::Ref<WayPointContro> wayPointContro;
  sph::Ref<WayPoint> wayPoint;
  bool flag = false;  // a ball change is in progress
  std::vector<sph::Prefab> pathCreator;  // the 8 built-in courses
  int score = 0;
  int starCount = 0;
  float originSpeed = 7.0f;
  float touchYDir = 0.0f;

  void Awake() override;   // course selection and load
  void Start() override;   // cruising speed, distance, start position
  void Update() override;  // BallMovement

  void BallMovement();
  void ResetPlayer();
  void SetSpeed(float s) { _speed = originSpeed = s; }
  int GetCoin() const { return SCORE_COIN_ARR[static_cast<size_t>(childBallID)]; }
  int GetGoinIndex() const { return childBallID + 1; }
  bool IsReachMinLevel() const { return true; }
  bool ReachStarScore(const std::vector<int>& starsScore) const;
  void GetStarResult();

  // The ball holder (child 0) and the active ball.
  sph::Transform* Holder() const;
  sph::GameObject* ActiveBall() const;

 private:
  // Builds or copies the course for pathCreatorID (a map resource for 8 and
  // above while it exists, else built-in course 0 without touching the
  // stored index) and takes its waypoints.
  void LoadCourse();
  void ApplyStoredRoadTexture();
  // The first waypoint of the current course, or nullptr.
  sph::GameObject* FirstWaypoint() const;
  // The drag from the primary pointer, turned into the holder's local y.
  void Steer();
};
