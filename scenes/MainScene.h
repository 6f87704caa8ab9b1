#pragma once
// The runner scene "MainScene": managers, the object pool, the builder with
// its templates, the player with its 11 balls, the cameras, the scenery of
// both scene styles, the interface, and the services that outlive scenes.
namespace sph {
class Engine;
}

class MainScene {
 public:
  static constexpr const char* NAME = "MainScene";
  static constexpr float GRAVITY_Y = -30.0f;      // scene units per second squared
  static constexpr float PLAYER_SPEED = 12.0f;    // cruising speed, scene units per second
  static constexpr float PLAYER_BALL_MASS = 675.0f;  // the stair's throw (180 × 3 × 15) lifts it at 12 u/s
  static constexpr int POOL_COPIES = 3;           // ready copies per pooled kind

  // Registers the scene with the engine (under NAME).
  static void Register(sph::Engine& engine);
  // Builds the scene's objects into the engine's active scene.
  static void Build(sph::Engine& engine);
  // Diameter of the player's ball of index k (0: ball 2 … 10: ball 2048).
  static float PlayerBallDiameter(int k);
};
