#pragma once
// A top-down picture of a translated course, for designers who would rather
// look at a map than read its JSON. The start is at the bottom and the ball
// runs up the picture; lateral x runs left to right, as the player sees it.
// Drawn: road cubes (each piece outlined), gaps as water, pipes, tracks,
// saws with their rails, rolling stones with the trigger line that releases
// them, roadside balls in their values' colours with the value written on
// them, the finish line, its run-out cubes and the stair of value blocks,
// and the waypoints joined by the ball's path.
#include <optional>
#include <string>

#include "level/CourseDescription.h"
#include "platform/image/Canvas.h"

class MapPreview {
 public:
  static constexpr int DEFAULT_WIDTH = 320;   // pixels
  static constexpr int MIN_WIDTH = 48;
  static constexpr int MAX_WIDTH = 4096;
  static constexpr int MAX_HEIGHT = 32768;    // pixels; a longer picture is refused
  static constexpr float HALF_SPAN = 12.0f;   // scene units drawn either side of x 0

  // The picture of `course` (a course description), `width` pixels wide and
  // as tall as the course needs at that scale (width clamped to MIN_WIDTH …
  // MAX_WIDTH). Nothing, with `error` set, when it would be taller than
  // MAX_HEIGHT.
  static std::optional<sph::Canvas> Draw(const CourseJson& course, int width, std::string& error);

  // Scene position (x, z) to picture pixels, for a picture whose top edge
  // is at `farZ`.
  static glm::vec2 ToPixel(float x, float z, float farZ, float pixelsPerUnit);
};
