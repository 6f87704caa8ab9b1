#pragma once
// Sits on a course root: knows which waypoint the ball is heading for and
// hands the ball its current target each frame. Also holds the course's
// three star score lists.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"

class WayPoint;

class WayPointContro : public sph::Component {
 public:
  // The last controller that started; only the development follower reads it.
  static inline sph::Ref<WayPointContro> instance;

  sph::Ref<WayPoint> waypoint;  // the course's waypoint list
  int targetWayPointIndex = 0;  // waypoint the ball is heading for
  int reachMinLevel = 2;        // kept with the course data; nothing reads it
  std::vector<int> leftStar;
  std::vector<int> middleStar;
  std::vector<int> rightStar;
  std::array<bool, 3> starResult{};  // last evaluation: left, middle, right

  void Start() override;

  // The point the ball at `position` should roll toward now. Only z is
  // compared: a waypoint less than 1 unit ahead of the ball, or behind it, is
  // reached and the next one is taken. Past the last one the last position is
  // returned and the index rests at count − 2, so the next call checks the
  // final stretch again. Without a list (or an empty one) the ball's own
  // position comes back, so it stands still instead of reading past the end.
  glm::vec3 GetNextWayPoint(const glm::vec3& position);

  // A list is reached when `score` is at least any one of its entries.
  static bool ReachStarScore(const std::vector<int>& stars, int score);
  // Evaluates the three lists for `score` into starResult.
  void EvaluateStars(int score);
};
