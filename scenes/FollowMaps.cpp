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
#include "scenes/SceneServices.h"

namespace {

using sph::GameObject;
using sph::MeshKind;

constexpr glm::vec4 ROAD_COLOUR{0.82f, 0.84f, 0.88f, 1.0f};
constexpr glm::vec4 KERB_COLOUR{0.95f, 0.35f, 0.3f, 1.0f};
constexpr glm::vec4 SPIKE_COLOUR{0.7f, 0.72f, 0.78f, 1.0f};
constexpr glm::vec4 KILL_COLOUR{0.85f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 WATER_COLOUR{0.15f, 0.5f, 0.85f, 0.9f};
constexpr glm::vec4 LINE_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 FLOOR_COLOUR{0.35f, 0.3f, 0.45f, 1.0f};
constexpr float TILE_LENGTH = 5.0f;    // road tiles along the spline
constexpr float TRIGGER_HEIGHT = 4.0f; // obstacles, water and the line reach this high

// A mesh on `o` in `colour`, with a value printed on it or a texture.
sph::MeshRenderer* AddMesh(GameObject& o, MeshKind kind, glm::vec4 colour, std::optional<int> label = {},
                           const std::string& texture = "") {
  sph::MeshRenderer* r = SceneServices::Mesh(&o, kind, colour, label);
  r->materials.back().mainTexture = texture;
  return r;
}

GameObject* Child(GameObject& parent, const std::string& name, glm::vec3 localPos, glm::vec3 localScale = glm::vec3(1)) {
  GameObject* c = SceneServices::Obj(name, &parent, localPos);
  c->transform()->SetLocalScale(localScale);
  return c;
}

void TriggerBox(GameObject& o, glm::vec3 size, std::string tag) {
  o.SetTag(std::move(tag));
  auto* box = o.AddComponent<sph::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize(size);
}

// Where a placement at (z, x across) stands on the track, and the track's
// heading there.
struct Spot {
  glm::vec3 position;
  glm::quat rotation;
};

Spot At(const sph::Spline& spline, const FollowLevelData& level, float z, float across) {
  float x = level.path.front().x;
  for (size_t i = 0; i + 1 < level.path.size(); ++i)
    if (z >= level.path[i].y && z <= level.path[i + 1].y) {
      const float t = (z - level.path[i].y) / (level.path[i + 1].y - level.path[i].y);
      x = level.path[i].x + (level.path[i + 1].x - level.path[i].x) * t;
    }
  const sph::SplineSample s = spline.Sample(spline.ClosestDistance({x, 0.0f, z}));
  return {s.position + s.rotation * glm::vec3(across, 0.0f, 0.0f), s.rotation};
}

void BuildRoad(GameObject& root, const sph::Spline& spline) {
  GameObject* road = Child(root, "Road", glm::vec3(0.0f));
  const float length = spline.Length();
  for (float d = 0.0f; d < length; d += TILE_LENGTH) {
    const sph::SplineSample s = spline.Sample(d + TILE_LENGTH / 2);
    GameObject* tile = Child(*road, "Tile", s.position + glm::vec3(0.0f, -0.2f, 0.0f),
                             {2 * FollowLevelData::TRACK_EDGE, 0.4f, TILE_LENGTH + 0.3f});
    tile->transform()->SetRotation(s.rotation);
    AddMesh(*tile, MeshKind::BOX, ROAD_COLOUR, {}, "road_asphalt");
    for (float side : {-1.0f, 1.0f}) {
      GameObject* kerb = Child(*tile, "Kerb", {side * 0.5f, 0.6f, 0.0f}, {0.04f, 1.0f, 1.0f});
      AddMesh(*kerb, MeshKind::BOX, KERB_COLOUR);
    }
  }
}

// The ground the balls roll on: one box under the whole track up to the
// finish line, then the stair's floor, which throws the ball up.
void BuildGround(GameObject& root, const FollowLevelData& level) {
  const float start = level.path.front().y - 20.0f;
  const float end = level.path.back().y + 40.0f;
  GameObject* ground = Child(root, "Ground", {0.0f, -1.0f, (start + level.finish) / 2});
  ground->AddComponent<sph::BoxCollider>()->SetSize({400.0f, 2.0f, level.finish - start});
  GameObject* floor = Child(root, "StairFloor", {level.path.back().x, -1.0f, (level.finish + end) / 2});
  floor->SetTag("FinishStair");
  floor->AddComponent<sph::BoxCollider>()->SetSize({400.0f, 2.0f, end - level.finish});
  GameObject* look = Child(*floor, "Floor", {0.0f, 0.8f, 0.0f}, {2 * FollowLevelData::TRACK_EDGE, 0.4f, end - level.finish});
  AddMesh(*look, MeshKind::BOX, FLOOR_COLOUR);
}

void BuildFinish(GameObject& root, const FollowLevelData& level) {
  const float x = level.path.back().x;
  GameObject* line = Child(root, "FinishLine", {x, TRIGGER_HEIGHT / 2, level.finish});
  TriggerBox(*line, {2 * FollowLevelData::TRACK_EDGE, TRIGGER_HEIGHT, 1.0f}, "FinishLine");
  GameObject* stripe = Child(*line, "Stripe", {0.0f, -TRIGGER_HEIGHT / 2 + 0.03f, 0.0f},
                             {2 * FollowLevelData::TRACK_EDGE, 1.0f, 1.0f});
  AddMesh(*stripe, MeshKind::PLANE, LINE_COLOUR, {}, "finish_line");

  GameObject* stair = Child(root, "Stair", {x, 0.0f, level.finish + FollowMaps::STAIR_GAP});
  for (int k = 0; k < 11; ++k) {
    const int value = 2 << k;
    const float z = (static_cast<float>(k) + 0.5f) * FollowMaps::STAIR_BLOCK_LENGTH;
    GameObject* block = Child(*stair, "Block" + std::to_string(value), {0.0f, 0.0f, z});
    block->SetLayer(sph::Layers::FINISH_CUBE);
    auto* box = block->AddComponent<sph::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter({0.0f, TRIGGER_HEIGHT, 0.0f});
    box->SetSize({2 * FollowLevelData::TRACK_EDGE, 2 * TRIGGER_HEIGHT, FollowMaps::STAIR_BLOCK_LENGTH - 0.2f});
    block->SetTag(std::to_string(value));
    const float shade = 0.45f + 0.05f * static_cast<float>(k);
    GameObject* tile = Child(*block, "Tile", {0.0f, 0.1f, 0.0f},
                             {2 * FollowLevelData::TRACK_EDGE - 1.0f, 0.2f, FollowMaps::STAIR_BLOCK_LENGTH - 0.4f});
    AddMesh(*tile, MeshKind::BOX, {shade, 0.55f, 1.0f - shade * 0.5f, 1.0f}, value);
  }
}

}  // namespace

float FollowMaps::BallDiameter(int k) { return 1.6f + 0.12f * static_cast<float>(k); }

sph::Prefab FollowMaps::RoadsideBall(int value, int layer, bool gravity) {
  const int k = static_cast<int>(std::lround(std::log2(value))) - 1;
  const float d = BallDiameter(k);
  return sph::Prefab("Ball" + std::to_string(value), std::to_string(value), layer, [value, d, gravity](GameObject& b) {
    b.transform()->SetLocalScale(glm::vec3(d));
    AddMesh(b, MeshKind::SPHERE, glm::vec4(1.0f), value);
    b.AddComponent<sph::SphereCollider>()->SetRadius(0.5f);
    auto* rb = b.AddComponent<sph::Rigidbody>();
    rb->SetUseGravity(gravity);
  });
}

sph::Prefab FollowMaps::Build(const FollowLevelData& level) {
  return sph::Prefab("FollowMap", [level](GameObject& root) {
    std::vector<glm::vec3> points;
    for (const glm::vec2& p : level.path) points.push_back({p.x, 0.0f, p.y});
    const sph::Spline spline(points);
    auto* computer = root.AddComponent<sph::SplineComputer>(points);
    root.AddComponent<FollowMap>()->splineComputer = sph::Ref<sph::SplineComputer>(computer);
    BuildRoad(root, spline);
    BuildGround(root, level);

    GameObject* enemies = Child(root, "EnemyList", glm::vec3(0.0f));
    for (const FollowLevelData::Ball& b : level.balls) {
      GameObject* ball = sph::Instantiate(RoadsideBall(b.value, sph::Layers::ENEMY, true), enemies->transform());
      const Spot s = At(spline, level, b.z, b.x);
      const int k = static_cast<int>(std::lround(std::log2(b.value))) - 1;
      ball->transform()->SetPosition(s.position + glm::vec3(0.0f, BallDiameter(k) / 2, 0.0f));
      ball->AddComponent<FollowEnemy>();
    }

    GameObject* obstacles = Child(root, "Obstacles", glm::vec3(0.0f));
    for (const FollowLevelData::Obstacle& o : level.obstacles) {
      const Spot s = At(spline, level, o.z, o.x);
      GameObject* ob = Child(*obstacles, o.kill ? "Wall" : "Spikes", s.position + glm::vec3(0.0f, TRIGGER_HEIGHT / 2, 0.0f));
      ob->transform()->SetRotation(s.rotation);
      if (o.kill) ob->SetLayer(sph::Layers::OBS);
      TriggerBox(*ob, {o.width, TRIGGER_HEIGHT, 1.2f}, "Obstacle");
      const float h = o.kill ? 2.5f : 0.8f;
      GameObject* look = Child(*ob, "Look", {0.0f, -TRIGGER_HEIGHT / 2 + h / 2, 0.0f}, {o.width, h, 1.0f});
      AddMesh(*look, MeshKind::BOX, o.kill ? KILL_COLOUR : SPIKE_COLOUR);
    }

    GameObject* water = Child(root, "Water", glm::vec3(0.0f));
    for (const FollowLevelData::Water& w : level.water) {
      const float mid = (w.from + w.to) / 2, across = (w.left + w.right) / 2;
      const Spot s = At(spline, level, mid, across);
      GameObject* pond = Child(*water, "Pond", s.position + glm::vec3(0.0f, TRIGGER_HEIGHT / 2, 0.0f));
      pond->transform()->SetRotation(s.rotation);
      TriggerBox(*pond, {w.right - w.left, TRIGGER_HEIGHT, w.to - w.from}, "Water2");
      GameObject* look = Child(*pond, "Surface", {0.0f, -TRIGGER_HEIGHT / 2 + 0.05f, 0.0f},
                               {w.right - w.left, 1.0f, w.to - w.from});
      AddMesh(*look, MeshKind::PLANE, WATER_COLOUR);
    }
    BuildFinish(root, level);
  });
}

std::vector<sph::Prefab> FollowMaps::LoadAll() {
  std::vector<sph::Prefab> maps;
  for (int n = 1;; ++n) {
    const std::string file = "follow/level" + std::to_string(n);
    const std::optional<std::string> text = sph::Resources::LoadText(file);
    if (!text) break;
    FollowLevelData level;
    std::string error;
    if (!ParseFollowLevel(*text, file, level, error)) {
      sph::Log::Error("follow level rejected: " + error + "; playing the fallback level instead");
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
