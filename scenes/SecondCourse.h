#pragma once
// The second scene's course, built from its course file ("second/course"):
// a root carrying the spline the ball follows; below it the road tiles, the
// ground, the roadside balls ("EnemyList"), the burst pairs ("OtherList"),
// the obstacles, the water, the finish line and the stair of value blocks
// ("Stair") on a floor that throws the ball up.
#include "platform/Prefab.h"
#include "scenes/SecondCourseFile.h"

class SecondCourse {
 public:
  static constexpr const char* RESOURCE = "second/course";
  static constexpr float STAIR_BLOCK_LENGTH = 5.0f;  // scene units of each value block along z
  static constexpr float STAIR_GAP = 4.0f;           // from the finish line to the first block

  // The course file, or the fallback course (with an error line) when it is
  // missing or damaged.
  static SecondCourseData Load();
  static sph::Prefab Build(const SecondCourseData& course);
  // Diameter of the ball of index k (0: ball 2 … 10: ball 2048), scene units.
  static float BallDiameter(int k);
  // A roadside ball of `value` on `layer` (its tag the value), with gravity as asked.
  static sph::Prefab RoadsideBall(int value, int layer, bool gravity);
};
