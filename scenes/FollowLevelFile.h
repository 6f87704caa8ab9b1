#pragma once
// The follow scene's level files (assets/follow/level1.json …).
//
// A level is a spline track through (x, z) points on flat ground (y 0),
// z growing strictly from the start to the end; the last two points share x
// (the run-out past the finish line is straight along +z). Placements give
// a z and an x offset across the track at that z, in scene units; the ball
// steers within ±7.
//
//   {
//     "name": "First steps",
//     "path": [[0, -30], [0, 40], [6, 120], [0, 220], [0, 330]],
//     "finish": 270,                                  // the finish line's z, on the last stretch
//     "balls": [{"z": 30, "x": 0, "value": 2, "count": 2, "every": 12}],
//     "obstacles": [{"z": 90, "x": -3, "width": 5}, {"z": 150, "x": 3, "width": 4, "kill": true}],
//     "water": [{"from": 180, "to": 192, "x": [-8, 0]}]
//   }
//
// "count"/"every" repeat a ball down the track. An obstacle costs the ball a
// value, or ends the run with "kill". Water covers the part "x": [left,
// right] of the track (the whole width when absent) and must leave a lane of
// at least MIN_LANE within ±7, so the level can always be won; it may not
// reach the finish line. The stair of value blocks
// follows the finish line.
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct FollowLevelData {
  static constexpr float TRACK_EDGE = 8.0f;   // the track spans ±8
  static constexpr float STEER_LIMIT = 7.0f;  // the ball's reach
  static constexpr float MIN_LANE = 3.0f;
  static constexpr float RUN_OUT = 70.0f;     // straight track needed past the finish line (the stair)

  struct Ball { float z, x; int value; };
  struct Obstacle { float z, x, width; bool kill; };
  struct Water {
    float from, to;
    float left = -TRACK_EDGE, right = TRACK_EDGE;
  };

  std::string name;
  std::vector<glm::vec2> path;  // (x, z)
  float finish = 0.0f;
  std::vector<Ball> balls;
  std::vector<Obstacle> obstacles;
  std::vector<Water> water;
};

// Reads and checks a level file. On a fault: false, with `error` naming the
// file, the key and what is wrong ("follow/level1: balls[2].value: 3 is not
// a ball value").
bool ParseFollowLevel(const std::string& text, const std::string& file, FollowLevelData& out, std::string& error);

// A short straight level, played when a level file is missing or damaged so
// the scene stays playable.
FollowLevelData FallbackFollowLevel();
