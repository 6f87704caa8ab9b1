#pragma once
// The second scene "SecondScene", an alternative first level with no ads:
// its controller, the screens, the player with its 11 value balls carried
// along the course by a spline follower, the camera riding behind the ball,
// the pool, the feedback managers and the services that outlive scenes.
namespace sph {
class Engine;
}

class SecondScene {
 public:
  static constexpr const char* NAME = "SecondScene";
  static constexpr float GRAVITY_Y = -30.0f;  // scene units per second squared
  static constexpr int POOL_COPIES = 2;       // ready copies per value and kind

  static void Register(sph::Engine& engine);
  static void Build(sph::Engine& engine);
};
