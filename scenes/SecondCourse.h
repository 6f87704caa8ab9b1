#pragma once
// The second scene's course, built from its course file ("second/course"):
// a root carrying the spline the ball follows; below it the road tiles, the
// ground, the roadside balls ("EnemyList"), the burst pairs ("OtherList"),
// the obstacles, the water, the finish line and the stair of value blocks
// ("Stair") on a floor that throws the ball up (see TrackKit).
#include "platform/Prefab.h"
#include "scenes/SecondCourseFile.h"

class SecondCourse {
 public:
  static constexpr const char* RESOURCE = "second/course";
  // The course file, or the fallback course (with an error line) when it is
  // missing or damaged.
  static SecondCourseData Load();
  static sph::Prefab Build(const SecondCourseData& course);
};
