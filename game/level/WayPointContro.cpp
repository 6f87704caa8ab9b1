#include "level/WayPointContro.h"

#include <algorithm>

#include "level/WayPoint.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

void WayPointContro::Start() { instance = this; }

glm::vec3 WayPointContro::GetNextWayPoint(const glm::vec3& position) {
  WayPoint* list = waypoint.Get();
  const int count = list ? list->Count() : 0;
  if (count == 0) return position;
  const auto& w = *list->waypoints;
  // A point whose object is gone reads as the ball's own position: reached.
  auto at = [&](int i) {
    sph::GameObject* p = w[static_cast<size_t>(i)].Get();
    return p ? p->transform()->Position() : position;
  };
  targetWayPointIndex = std::clamp(targetWayPointIndex, 0, count - 1);
  while (at(targetWayPointIndex).z - position.z < 1.0f) {
    ++targetWayPointIndex;
    if (targetWayPointIndex >= count) {
      // A one-point list has no count − 2; it rests on its only point.
      targetWayPointIndex = std::max(count - 2, 0);
      return at(count - 1);
    }
  }
  return at(targetWayPointIndex);
}

bool WayPointContro::ReachStarScore(const std::vector<int>& stars, int score) {
  return std::any_of(stars.begin(), stars.end(), [score](int s) { return score >= s; });
}

void WayPointContro::EvaluateStars(int score) {
  starResult = {ReachStarScore(leftStar, score), ReachStarScore(middleStar, score), ReachStarScore(rightStar, score)};
}
