/*
 * Turns follow levels into map prefabs. LoadAll reads and parses the numbered level files and
 * hands each level to Build, whose prefab holds a function that fills the root with road, ground,
 * balls, obstacles, water and finish. Items are placed by turning their z and x offset into a spot
 * on one spline, made from the same points as the root's SplineComputer, so they follow the
 * track's curve.
 */
#include "scenes/FollowMaps.h"

#include <cmath>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "follow/FollowEnemy.h"
#include "follow/FollowMap.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/Spline.h"
#include "platform/scene3d/SplineComputer.h"
#include "scenes/TrackKit.h"

using sph::GameObject;
using sph::MeshKind;
using namespace TrackKit;

float FollowMaps::BallDiameter(int k) { return TrackKit::BallDiameter(k); }

sph::Prefab FollowMaps::RoadsideBall(int value, int layer, bool gravity) {
  return TrackKit::RoadsideBall(value, layer, gravity);
}

sph::Prefab FollowMaps::Build(const FollowLevelData& level) {
  // The level is captured by value because LoadAll's own copy ends with each pass of its loop,
  // while the prefab lives on in the returned list.
  return sph::Prefab("FollowMap", [level](GameObject& root) {
    std::vector<glm::vec3> points;
    for (const glm::vec2& p : level.path) points.push_back({p.x, 0.0f, p.y});
    const sph::Spline spline(points);
    auto* computer = root.AddComponent<sph::SplineComputer>(points);
    root.AddComponent<FollowMap>()->splineComputer = sph::Ref<sph::SplineComputer>(computer);
    BuildRoad(root, spline, level.finish);
    BuildGround(root, level.path, level.finish);

    GameObject* enemies = Child(root, "EnemyList", glm::vec3(0.0f));
    for (const FollowLevelData::Ball& b : level.balls) {
      GameObject* ball = sph::Instantiate(RoadsideBall(b.value, sph::Layers::ENEMY, true), enemies->transform());
      const Spot s = At(spline, level.path, b.z, b.x);
      // Turns a ball value into its zero-based step: 2 gives 0 and 8 gives 2. The ball is then
      // raised by half that step's diameter, so it rests on the track.
      const int k = static_cast<int>(std::lround(std::log2(b.value))) - 1;
      ball->transform()->SetPosition(s.position + glm::vec3(0.0f, BallDiameter(k) / 2, 0.0f));
      ball->AddComponent<FollowEnemy>();
    }

    GameObject* obstacles = Child(root, "Obstacles", glm::vec3(0.0f));
    for (const FollowLevelData::Obstacle& o : level.obstacles) {
      const Spot s = At(spline, level.path, o.z, o.x);
      GameObject* ob = Child(*obstacles, o.kill ? "Wall" : "Spikes", s.position + glm::vec3(0.0f, TRIGGER_HEIGHT / 2, 0.0f));
      ob->transform()->SetRotation(s.rotation);
      if (o.kill) ob->SetLayer(sph::Layers::OBS);
      TriggerBox(*ob, {o.width, TRIGGER_HEIGHT, 1.2f}, "Obstacle");
      const float h = o.kill ? 2.5f : 0.8f;
      // The look is placed relative to the centre of the trigger box, so it is moved down until
      // both share a bottom. A wall 2.5 high thus has its centre 1.25 above the track.
      GameObject* look = Child(*ob, "Look", {0.0f, -TRIGGER_HEIGHT / 2 + h / 2, 0.0f}, {o.width, h, 1.0f});
      AddMesh(*look, MeshKind::BOX, o.kill ? KILL_COLOUR : SPIKE_COLOUR);
    }

    GameObject* water = Child(root, "Water", glm::vec3(0.0f));
    for (const FollowLevelData::Water& w : level.water) {
      // One straight box covers the whole pond, centred and turned at its middle: from 180 to 192
      // with x [-8, 0], it sits at z 186 and offset -4, 8 wide and 12 long.
      const float mid = (w.from + w.to) / 2, across = (w.left + w.right) / 2;
      const Spot s = At(spline, level.path, mid, across);
      GameObject* pond = Child(*water, "Pond", s.position + glm::vec3(0.0f, TRIGGER_HEIGHT / 2, 0.0f));
      pond->transform()->SetRotation(s.rotation);
      TriggerBox(*pond, {w.right - w.left, TRIGGER_HEIGHT, w.to - w.from}, "Water2");
      // Lies 0.05 above the spot on the track, so the two flat surfaces do not share one height.
      GameObject* look = Child(*pond, "Surface", {0.0f, -TRIGGER_HEIGHT / 2 + 0.05f, 0.0f},
                               {w.right - w.left, 1.0f, w.to - w.from});
      AddMesh(*look, MeshKind::PLANE, WATER_COLOUR);
    }
    BuildFinish(root, level.path, level.finish);
  });
}

std::vector<sph::Prefab> FollowMaps::LoadAll() {
  std::vector<sph::Prefab> maps;
  for (int n = 1;; ++n) {
    const std::string file = "follow/level" + std::to_string(n);
    const std::optional<std::string> text = sph::Resources::LoadText(file);
    // The first missing number ends the list, so the files must be numbered from 1 without a
    // break.
    if (!text) break;
    FollowLevelData level;
    std::string error;
    if (!ParseFollowLevel(*text, file, level, error)) {
      sph::Log::Error("follow level rejected: " + error + "; playing the fallback level instead");
      // The fallback takes the rejected file's place in the list, so the levels after it keep
      // their positions.
      level = FallbackFollowLevel();
    }
    maps.push_back(Build(level));
  }
  if (maps.empty()) {
    sph::Log::Error("no follow level files under follow/; playing the fallback level");
    maps.push_back(Build(FallbackFollowLevel()));
  }
  return maps;
}
