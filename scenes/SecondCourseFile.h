#pragma once
// The second scene's course file (assets/second/course.json).
//
// The course is a spline track through (x, z) points on flat ground, z
// growing strictly from the start to the end; the last stretch carries the
// finish line and the stair and must run straight along +z at x 0 (the ball
// leaves the track there and runs straight on). Placements give a z and an
// x offset across the track at that z, in scene units; the ball steers
// within ±7 of the middle.
//
//   {
//     "name": "Second start",
//     "path": [[0, -20], [0, 60], [-5, 140], [0, 220], [0, 420]],
//     "finish": 330,
//     "balls":  [{"z": 20, "x": 0, "value": 2, "count": 2, "every": 14}],
//     "pairs":  [{"z": 120, "x": 4, "value": 8, "popup": 16}],
//     "obstacles": [{"z": 90, "x": -3, "width": 5}, {"z": 160, "x": 4, "width": 4, "kill": true}],
//     "water": [{"from": 200, "to": 214, "x": [-8, 0]}]
//   }
//
// "balls" are roadside number balls (repeated "count" times, "every" apart).
// A pair is two balls of one value standing 2.5 units apart along z: when
// the player's ball shoves the first into the second they burst and a
// "popup" ball shows for two seconds. An obstacle costs a value, or ends the
// run with "kill". Water covers "x": [left, right] of the track (the whole
// width when absent) and must leave a lane of at least MIN_LANE within ±7,
// so the course can always be won, and must end before the finish line.
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SecondCourseData {
  static constexpr float TRACK_EDGE = 8.0f;   // the track spans ±8
  static constexpr float STEER_LIMIT = 7.0f;  // the ball's reach
  static constexpr float MIN_LANE = 3.0f;
  static constexpr float RUN_OUT = 70.0f;     // straight track needed past the finish line (the stair)
  static constexpr float PAIR_GAP = 2.5f;     // between the centres of a pair's balls, along z

  struct Ball { float z, x; int value; };
  struct Pair { float z, x; int value, popup; };
  struct Obstacle { float z, x, width; bool kill; };
  struct Water {
    float from, to;
    float left = -TRACK_EDGE, right = TRACK_EDGE;
  };

  std::string name;
  std::vector<glm::vec2> path;  // (x, z)
  float finish = 0.0f;
  std::vector<Ball> balls;
  std::vector<Pair> pairs;
  std::vector<Obstacle> obstacles;
  std::vector<Water> water;
};

// Reads and checks a course file. On a fault: false, with `error` naming the
// file, the key and what is wrong ("second/course: balls[2].value: 3 is not
// a ball value").
bool ParseSecondCourse(const std::string& text, const std::string& file, SecondCourseData& out, std::string& error);

// A short straight course, played when the course file is missing or
// damaged, so the scene stays playable.
SecondCourseData FallbackSecondCourse();
