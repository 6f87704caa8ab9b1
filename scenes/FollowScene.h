#pragma once
// The follow scene "FollowScene", where the app starts: the controller with
// the level maps, the screens, the player with its 11 value balls on a
// spline follower, the two virtual cameras, the pool, the feedback managers
// and the services that outlive scenes.
namespace sph {
class Engine;
}

class FollowScene {
 public:
  static constexpr const char* NAME = "FollowScene";
  static constexpr float GRAVITY_Y = -30.0f;  // scene units per second squared
  static constexpr int POOL_COPIES = 2;       // ready copies per value

  static void Register(sph::Engine& engine);
  static void Build(sph::Engine& engine);
};
