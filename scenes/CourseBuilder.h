#pragma once
// Turns a built-in course's data into a course template, laid out like a
// course the map builder makes: a root tagged "PathCreator" with the waypoint
// controller, and the groups "PathCube" (road cubes, first child: the road
// texture switch relies on it), "wayPoints", "EnemyList", "FinishArea",
// "Obstacles", "Pipes", "rolls", "tracks", followed by "Sections" (section
// walls named as sections), "ResLives" (revive points) and "RoadCollision"
// (one box per straight run of road).
#include <vector>

#include "CourseFile.h"
#include "platform/Prefab.h"

class CourseBuilder {
 public:
  static constexpr float WAY_Y = 2.0f;          // height of the waypoints (the player's height)
  static constexpr float BALL_Y = 3.285496f;    // roadside balls are dropped from here
  static constexpr float SAW_Y = 2.8f;
  static constexpr float TRACK_Y = 2.77f;
  static constexpr float PIPE_Y = 1.85f;
  static constexpr float FINISH_Y = 2.46f;
  static constexpr float ROAD_BEFORE_START = 7.375f;  // road behind the start point
  // Road past the line up to the stair's first step; not under the stair,
  // whose steps stand on the road's bottom and would share its side faces.
  static constexpr float ROAD_AFTER_FINISH = 14.0f;
  static constexpr float RUN_OUT = 96.0f;             // last waypoint, past the line

  // The template of one course; `index` names it ("Course3").
  static sph::Prefab MakeCoursePrefab(const CourseData& data, int index);

  // The 8 built-in courses from "courses/0" … "courses/7". A file that is
  // missing or damaged is reported with one error line (file, key, fault)
  // and the plain fallback course takes its place.
  static std::vector<sph::Prefab> LoadBuiltInCourses();
  // The course data of one index, as LoadBuiltInCourses reads it.
  static CourseData LoadCourseSpec(int index);
};
