#pragma once
// What the autopilot reads of the second scene: whether it is running, what
// its ball is worth, and which lateral position (the holder's local x,
// −7 … 7) to steer for.
namespace sph_app {

class SecondPilot {
 public:
  // The second scene's controller, player, mover and screens are there.
  static bool Active();
  // A run is on: playing, or running out over the stair.
  static bool Running();
  // The ball has stopped on the stair block of its own value.
  static bool Won();
  // The run failed (the fail dialog is up or about to be).
  static bool Failed();
  static int BallValue();
  static float ChooseLateral();
  // The holder's lateral position now.
  static float Lateral();
};

}  // namespace sph_app
