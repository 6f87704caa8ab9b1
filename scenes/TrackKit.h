#pragma once
// The pieces both spline-track scenes build their courses from (the follow
// scene's level maps and the second scene's course): road tiles along the
// spline, the ground and the stair's floor (tagged "FinishStair"), trigger
// boxes, the finish line with the stair of value blocks ("Stair", layer
// "FinishCube", each block tagged with its value), roadside balls, and where
// a placement (z, x across) stands on the track. A track spans ±TRACK_EDGE
// across; its last stretch runs straight along +z.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Prefab.h"
#include "platform/scene3d/MeshRenderer.h"

namespace sph {
class GameObject;
class Spline;
}  // namespace sph

namespace TrackKit {

inline constexpr glm::vec4 ROAD_COLOUR{0.82f, 0.84f, 0.88f, 1.0f};
inline constexpr glm::vec4 KERB_COLOUR{0.95f, 0.35f, 0.3f, 1.0f};
inline constexpr glm::vec4 SPIKE_COLOUR{0.7f, 0.72f, 0.78f, 1.0f};
inline constexpr glm::vec4 KILL_COLOUR{0.85f, 0.2f, 0.2f, 1.0f};
inline constexpr glm::vec4 WATER_COLOUR{0.15f, 0.5f, 0.85f, 0.9f};
inline constexpr glm::vec4 LINE_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 FLOOR_COLOUR{0.35f, 0.3f, 0.45f, 1.0f};
inline constexpr float TRACK_EDGE = 8.0f;          // the track spans ±8
inline constexpr float TILE_LENGTH = 5.0f;         // road tiles along the spline
inline constexpr float TRIGGER_HEIGHT = 4.0f;      // obstacles, water and the line reach this high
inline constexpr float STAIR_BLOCK_LENGTH = 5.0f;  // scene units of each value block along z
inline constexpr float STAIR_GAP = 4.0f;           // from the finish line to the first block
inline constexpr float FLOOR_DROP = 0.02f;         // the stair floor's top under the road's

// Where a placement stands on the track, and the track's heading there.
struct Spot {
  glm::vec3 position;
  glm::quat rotation;
};

// A mesh on `o` in `colour`, with a value printed on it or a texture.
sph::MeshRenderer* AddMesh(sph::GameObject& o, sph::MeshKind kind, glm::vec4 colour, std::optional<int> label = {},
                           const std::string& texture = "");
sph::GameObject* Child(sph::GameObject& parent, const std::string& name, glm::vec3 localPos,
                       glm::vec3 localScale = glm::vec3(1));
void TriggerBox(sph::GameObject& o, glm::vec3 size, std::string tag);
// `path` holds the track's (x, z) corners; `across` is the offset from its middle.
Spot At(const sph::Spline& spline, const std::vector<glm::vec2>& path, float z, float across);
// Road tiles from the spline's start up to the finish line at z `finish`.
void BuildRoad(sph::GameObject& root, const sph::Spline& spline, float finish);
void BuildGround(sph::GameObject& root, const std::vector<glm::vec2>& path, float finish);
void BuildFinish(sph::GameObject& root, const std::vector<glm::vec2>& path, float finish);
// Diameter of the ball of index k (0: ball 2 … 10: ball 2048), scene units.
float BallDiameter(int k);
// The player's eleven value balls (ball 2 … 2048) under `holder`, each named
// and tagged after its value on "playerBall" at `startPosition`: a sphere that
// the track and the steering place (physics only lifts and drops it).
// `addComponents` adds the scene's own ball components; only ball 2 is shown.
void BuildValueBalls(sph::GameObject& holder, glm::vec3 startPosition,
                     const std::function<void(sph::GameObject&)>& addComponents);
// A roadside ball of `value`, its tag the value; on `layer`, with gravity as asked.
sph::Prefab RoadsideBall(int value, int layer, bool gravity);

}  // namespace TrackKit
