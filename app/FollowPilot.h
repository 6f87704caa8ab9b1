#pragma once
// What the autopilot reads of the follow scene: whether it is running, where
// its ball is, and which lateral position (the holder's local x, −7 … 7) to
// steer for: toward the nearest roadside ball of the ball's own value ahead,
// clear of obstacles and water. Distances are measured along the track's
// spline and across it, so bends do not fool it.
#include <string>

namespace sph_app {

class FollowPilot {
 public:
  static constexpr float LOOK_AHEAD = 40.0f;    // scene units of track read ahead for balls
  static constexpr float DANGER_AHEAD = 24.0f;  // obstacles and water closer than this shape the line
  static constexpr float CLEARANCE = 1.6f;      // kept between the ball's edge and a hazard's

  // The follow scene's controller, player and screens are there.
  static bool Active();
  // The ball is rolling on the track or running out over the stair.
  static bool Running();
  // The ball has stopped on the stair block of its own value.
  static bool Won();
  static int BallValue();
  static int Level();
  static float ChooseLateral();
  // The holder's lateral position now.
  static float Lateral();
};

}  // namespace sph_app
