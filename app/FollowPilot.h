#pragma once
// What the autopilot reads of the follow scene: whether it is running, where
// its ball is, and which lateral position (the holder's local x, −7 … 7) to
// steer for (TrackLane's choice on the level map's spline).
#include <string>

namespace sph_app {

class FollowPilot {
 public:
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
