#pragma once
// The built-in courses' data files (assets/courses/0.json … 7.json).
//
// A course is laid along a centreline of corner points (x, z) whose z grows
// strictly from the start (the ball's start point) to the finish line (the
// last point). Every placement is given by its z and an x offset from the
// centreline at that z, so an item at x 0 is always mid-road however the
// road bends; offsets are in scene units, the ball steers within ±7.
//
//   {
//     "name": "Meadow",
//     "path": [[0, 0], [0, 60], [5, 140], [5, 400]],   // last two share x
//     "stars": {"left": [16], "middle": [64], "right": [256]},
//     "balls":  [{"z": 30, "x": -3, "value": 2, "count": 3, "every": 8}],
//     "saws":   [{"z": 120, "x": 2}],
//     "stones": [{"z": 200, "x": 0, "size": 3, "trigger": 160}],
//     "pipes":  [{"from": 250, "to": 280, "x": [-4, 4]}],
//     "gaps":   [{"from": 300, "to": 303}, {"from": 320, "to": 340, "x": [-8, -1]}],
//     "tracks": [{"z": 330, "x": 7.5, "width": 1, "height": 1.5, "length": 20}],
//     "sections": [{"z": 100, "name": "section_1"}],
//     "revives": [{"z": 180}]
//   }
//
// "count" and "every" (optional, default 1 and 0) repeat a ball down the road.
// Pipes and gaps must lie on a straight stretch (both corners around them
// share x); the last stretch, which carries the finish line, must be straight.
// A gap without "x" spans the whole road: the ball rolls over it at speed, so
// it may be at most MAX_GAP long. A gap with "x": [left, right] (offsets
// within the road's ±8) is a hole in part of the road, of any length, that
// the ball must steer around: it must leave a lane of at least MIN_LANE
// within the ball's reach. No roadside ball may stand on or next to a gap.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct CourseData {
  // Widest whole-road gap (in z) the smallest ball, 2, rolls over at cruising
  // speed (12 u/s under a gravity of 30 u/s²), scene units; at 3.5 it falls in.
  static constexpr float MAX_GAP = 3.0f;
  static constexpr float ROAD_EDGE = 8.0f;  // the road spans ±8 around the centreline
  static constexpr float MIN_LANE = 3.0f;   // road a hole must leave within the ball's ±7

  struct Ball { float z, x; int value; };
  struct Saw { float z, x; };
  struct Stone { float z, x, size; std::optional<float> trigger; };
  struct Pipe { float from, to; std::vector<float> xs; };
  struct Span { float from, to; };
  // A hole in the road from z `from` to `to`, across offsets left … right.
  struct Gap {
    float from, to;
    float left = -ROAD_EDGE, right = ROAD_EDGE;
    bool Full() const { return left <= -ROAD_EDGE && right >= ROAD_EDGE; }
  };
  struct Track { float z, x, width, height, length; };
  struct Section { float z; std::string name; };

  std::string name;
  std::vector<glm::vec2> path;  // (x, z)
  std::array<std::vector<int>, 3> stars;  // left, middle, right thresholds
  std::vector<Ball> balls;
  std::vector<Saw> saws;
  std::vector<Stone> stones;
  std::vector<Pipe> pipes;
  std::vector<Gap> gaps;
  std::vector<Track> tracks;
  std::vector<Section> sections;
  std::vector<float> revives;

  float StartZ() const { return path.front().y; }
  float FinishZ() const { return path.back().y; }
  // Centreline x at z (clamped to the path's ends).
  float CentreX(float z) const;
  // Index of the stretch path[i] … path[i + 1] that holds z.
  size_t StretchAt(float z) const;
};

// Reads and checks a course file. On a fault: false, with `error` naming the
// file, the key and what is wrong ("courses/3: balls[4].value: 3 is not a
// ball value"); `out` is then unspecified.
bool ParseCourse(const std::string& text, const std::string& file, CourseData& out, std::string& error);

// A plain straight course, used in place of a built-in course whose file is
// missing or damaged so that the game stays playable.
CourseData FallbackCourse();
