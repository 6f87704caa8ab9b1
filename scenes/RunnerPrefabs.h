#pragma once
// The templates of the runner scene: course pieces the builder and the
// built-in courses instantiate, and the roadside balls.
//
// Sizes (scene units; +z is down the road, +y up):
// - a road cube placed with scale 32 is 16 wide, 3.2 deep and 14.75 long,
//   centred on its position, so a cube at y 0 has its top at ROAD_TOP;
// - a roadside ball placed with scale s has radius BALL_RADIUS × s;
// - a saw placed with scale 41.4 and rotation (-90, 0, 0) stands upright with
//   a blade of radius 2 that runs 3.5 back and forth along the road;
// - a pipe placed with scale (30, 30, n × 30) is a 3-wide bridge whose far
//   end is at its position and which reaches n × 11.195 back toward the start;
// - the finish area's origin is the finish line; its stair of 11 value
//   blocks starts 14 further on and ends 58 beyond the line.
#include <array>

#include <glm/glm.hpp>

#include "platform/Object.h"
#include "platform/Prefab.h"

namespace sph {
class AudioSource;
}  // namespace sph

struct RunnerPrefabs {
  static constexpr float ROAD_TOP = 1.6f;          // y of the road surface for a cube at y 0
  static constexpr float ROAD_HALF_WIDTH = 8.0f;   // the road spans x ±8 around its centre
  static constexpr float ROAD_CUBE_SCALE = 32.0f;  // the scale every road cube is placed with
  static constexpr float BALL_RADIUS = 0.5f;       // roadside ball radius at scale 1
  static constexpr float STAIR_START = 14.0f;      // finish line to the first value block
  static constexpr float STAIR_DEPTH = 4.0f;       // length of one value block along z
  static constexpr float STAIR_RISE = 0.5f;        // each block stands this much above the last
  static constexpr float GATE_BAR_HEIGHT = 24.0f;  // the finish gate's crossbar, above a road at y 0

  // Colours of the templates' materials (red, green, blue, alpha 0..1); the
  // map tool's previews draw the pieces in the same colours.
  static constexpr glm::vec4 ROAD_COLOUR{0.82f, 0.84f, 0.88f, 1.0f};
  static constexpr glm::vec4 SAW_COLOUR{0.75f, 0.76f, 0.8f, 1.0f};
  static constexpr glm::vec4 RAIL_COLOUR{0.3f, 0.3f, 0.34f, 1.0f};
  static constexpr glm::vec4 STONE_COLOUR{0.45f, 0.38f, 0.32f, 1.0f};
  static constexpr glm::vec4 PIPE_COLOUR{0.2f, 0.62f, 0.35f, 1.0f};
  static constexpr glm::vec4 TRACK_COLOUR{0.95f, 0.55f, 0.2f, 1.0f};
  static constexpr glm::vec4 WATER_COLOUR{0.15f, 0.45f, 0.8f, 1.0f};  // the plane under scene style 0

  sph::Prefab road;       // a road cube whose straight runs share one collision box
  sph::Prefab roadPlain;  // the same cube without collision (built-in courses lay their own)
  sph::Prefab thorn;      // saw obstacle
  std::array<sph::Prefab, 11> balls;  // roadside balls 2 … 2048
  sph::Prefab finishArea;
  sph::Prefab pipe;
  sph::Prefab eventWall;     // section wall: reports the section the ball enters
  sph::Prefab eventResLive;  // revive point
  sph::Prefab rollBall;      // rolling stone
  sph::Prefab rollBallTrigger;
  sph::Prefab track;
  sph::Prefab earnEnemy;  // burst of a roadside merge, loaded by path "Prefabs/Earn_enemy"

  // The templates, made once per process (a template is a factory and holds no objects).
  static const RunnerPrefabs& Get();

  // The sound sources roadside balls play (a knock, a merge). They belong to
  // the scene being played, which sets them when it is built; copies made
  // later in the scene pick them up.
  static inline sph::Ref<sph::AudioSource> roadsideHitAudio;
  static inline sph::Ref<sph::AudioSource> roadsideUpgradeAudio;
};
