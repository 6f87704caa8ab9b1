#include "scenes/SecondCourse.h"

#include <cmath>
#include <optional>
#include <string>

#include <glm/glm.hpp>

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
#include "second/SecondEnemy.h"
#include "second/SecondOther.h"

namespace {

using sph::GameObject;
using sph::MeshKind;
using D = SecondCourseData;

constexpr glm::vec4 ROAD_COLOUR{0.86f, 0.82f, 0.9f, 1.0f};
constexpr glm::vec4 KERB_COLOUR{0.35f, 0.75f, 0.95f, 1.0f};
constexpr glm::vec4 SPIKE_COLOUR{0.7f, 0.72f, 0.78f, 1.0f};
constexpr glm::vec4 KILL_COLOUR{0.85f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 WATER_COLOUR{0.15f, 0.5f, 0.85f, 0.9f};
constexpr glm::vec4 LINE_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 FLOOR_COLOUR{0.3f, 0.35f, 0.5f, 1.0f};
constexpr glm::vec4 OTHER_COLOUR{1.0f, 0.8f, 0.55f, 1.0f};
constexpr float TILE_LENGTH = 5.0f;     // road tiles along the spline
constexpr float TRIGGER_HEIGHT = 4.0f;  // obstacles, water and the line reach this high

sph::MeshRenderer* AddMesh(GameObject& o, MeshKind kind, glm::vec4 colour, std::optional<int> label = {},
                           const std::string& texture = "") {
  auto* r = o.AddComponent<sph::MeshRenderer>(kind);
  sph::Material m;
  m.color = colour;
  m.numberLabel = label;
  m.mainTexture = texture;
  r->materials.push_back(m);
  return r;
}

GameObject* Child(GameObject& parent, const std::string& name, glm::vec3 localPos, glm::vec3 localScale = glm::vec3(1)) {
  GameObject* c = sph::CreateObject(name, parent.transform());
  c->transform()->SetLocalPosition(localPos);
  c->transform()->SetLocalScale(localScale);
  return c;
}

void TriggerBox(GameObject& o, glm::vec3 size, std::string tag) {
  o.SetTag(std::move(tag));
  auto* box = o.AddComponent<sph::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize(size);
}

struct Spot {
  glm::vec3 position;
  glm::quat rotation;
};

// Where a placement at (z, x across) stands on the track, and the track's heading there.
Spot At(const sph::Spline& spline, const D& course, float z, float across) {
  float x = course.path.front().x;
  for (size_t i = 0; i + 1 < course.path.size(); ++i)
    if (z >= course.path[i].y && z <= course.path[i + 1].y) {
      const float t = (z - course.path[i].y) / (course.path[i + 1].y - course.path[i].y);
      x = course.path[i].x + (course.path[i + 1].x - course.path[i].x) * t;
    }
  const sph::SplineSample s = spline.Sample(spline.ClosestDistance({x, 0.0f, z}));
  return {s.position + s.rotation * glm::vec3(across, 0.0f, 0.0f), s.rotation};
}

void BuildRoad(GameObject& root, const sph::Spline& spline, float finish) {
  GameObject* road = Child(root, "Road", glm::vec3(0.0f));
  for (float d = 0.0f; d < spline.Length(); d += TILE_LENGTH) {
    const sph::SplineSample s = spline.Sample(d + TILE_LENGTH / 2);
    if (s.position.z > finish) break;  // the stair's floor takes over
    GameObject* tile = Child(*road, "Tile", s.position + glm::vec3(0.0f, -0.2f, 0.0f),
                             {2 * D::TRACK_EDGE, 0.4f, TILE_LENGTH + 0.3f});
    tile->transform()->SetRotation(s.rotation);
    AddMesh(*tile, MeshKind::BOX, ROAD_COLOUR, {}, "road_asphalt");
    for (float side : {-1.0f, 1.0f}) {
      GameObject* kerb = Child(*tile, "Kerb", {side * 0.5f, 0.6f, 0.0f}, {0.04f, 1.0f, 1.0f});
      AddMesh(*kerb, MeshKind::BOX, KERB_COLOUR);
    }
  }
}

// The ground under the track up to the finish line, then the stair's floor,
// whose contacts throw the ball up.
void BuildGround(GameObject& root, const D& course) {
  const float start = course.path.front().y - 20.0f;
  const float end = course.path.back().y + 40.0f;
  GameObject* ground = Child(root, "Ground", {0.0f, -1.0f, (start + course.finish) / 2});
  ground->AddComponent<sph::BoxCollider>()->SetSize({400.0f, 2.0f, course.finish - start});
  GameObject* floor = Child(root, "StairFloor", {0.0f, -1.0f, (course.finish + end) / 2});
  floor->SetTag("FinishStair");
  floor->AddComponent<sph::BoxCollider>()->SetSize({400.0f, 2.0f, end - course.finish});
  GameObject* look = Child(*floor, "Floor", {0.0f, 0.8f, 0.0f}, {2 * D::TRACK_EDGE, 0.4f, end - course.finish});
  AddMesh(*look, MeshKind::BOX, FLOOR_COLOUR);
}

void BuildFinish(GameObject& root, const D& course) {
  GameObject* line = Child(root, "FinishLine", {0.0f, TRIGGER_HEIGHT / 2, course.finish});
  TriggerBox(*line, {2 * D::TRACK_EDGE, TRIGGER_HEIGHT, 1.0f}, "FinishLine");
  GameObject* stripe = Child(*line, "Stripe", {0.0f, -TRIGGER_HEIGHT / 2 + 0.03f, 0.0f}, {2 * D::TRACK_EDGE, 1.0f, 1.0f});
  AddMesh(*stripe, MeshKind::PLANE, LINE_COLOUR, {}, "finish_line");

  GameObject* stair = Child(root, "Stair", {0.0f, 0.0f, course.finish + SecondCourse::STAIR_GAP});
  for (int k = 0; k < 11; ++k) {
    const int value = 2 << k;
    const float z = (static_cast<float>(k) + 0.5f) * SecondCourse::STAIR_BLOCK_LENGTH;
    GameObject* block = Child(*stair, "Block" + std::to_string(value), {0.0f, 0.0f, z});
    block->SetLayer(sph::Layers::FINISH_CUBE);
    auto* box = block->AddComponent<sph::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter({0.0f, TRIGGER_HEIGHT, 0.0f});
    box->SetSize({2 * D::TRACK_EDGE, 2 * TRIGGER_HEIGHT, SecondCourse::STAIR_BLOCK_LENGTH - 0.2f});
    block->SetTag(std::to_string(value));
    const float shade = 0.4f + 0.05f * static_cast<float>(k);
    GameObject* tile = Child(*block, "Tile", {0.0f, 0.1f, 0.0f},
                             {2 * D::TRACK_EDGE - 1.0f, 0.2f, SecondCourse::STAIR_BLOCK_LENGTH - 0.4f});
    AddMesh(*tile, MeshKind::BOX, {1.0f - shade * 0.5f, shade, 0.85f, 1.0f}, value);
  }
}

void BuildPlacements(GameObject& root, const sph::Spline& spline, const D& course) {
  GameObject* enemies = Child(root, "EnemyList", glm::vec3(0.0f));
  for (const D::Ball& b : course.balls) {
    const Spot at = At(spline, course, b.z, b.x);
    const int k = static_cast<int>(std::lround(std::log2(b.value))) - 1;
    GameObject* ball = sph::Instantiate(SecondCourse::RoadsideBall(b.value, sph::Layers::ENEMY, true), enemies->transform());
    ball->transform()->SetPosition(at.position + glm::vec3(0.0f, SecondCourse::BallDiameter(k) / 2, 0.0f));
    ball->AddComponent<SecondEnemy>();
  }
  GameObject* others = Child(root, "OtherList", glm::vec3(0.0f));
  for (const D::Pair& p : course.pairs) {
    const int k = static_cast<int>(std::lround(std::log2(p.value))) - 1;
    const float d = SecondCourse::BallDiameter(k);
    for (int i = 0; i < 2; ++i) {
      const Spot at = At(spline, course, p.z + D::PAIR_GAP * static_cast<float>(i), p.x);
      GameObject* ball = Child(*others, "Other" + std::to_string(p.value), at.position + glm::vec3(0.0f, d / 2, 0.0f),
                               glm::vec3(d));
      ball->SetTag(std::to_string(p.value));
      ball->SetLayer(sph::Layers::SECOND_OTHER);
      AddMesh(*ball, MeshKind::SPHERE, OTHER_COLOUR, p.value);
      ball->AddComponent<sph::SphereCollider>()->SetRadius(0.5f);
      ball->AddComponent<sph::Rigidbody>();
      ball->AddComponent<SecondOther>()->tag = std::to_string(p.popup);
    }
  }
  GameObject* obstacles = Child(root, "Obstacles", glm::vec3(0.0f));
  for (const D::Obstacle& o : course.obstacles) {
    const Spot at = At(spline, course, o.z, o.x);
    GameObject* ob = Child(*obstacles, o.kill ? "KillBar" : "Spikes", at.position + glm::vec3(0.0f, TRIGGER_HEIGHT / 2, 0.0f));
    ob->transform()->SetRotation(at.rotation);
    TriggerBox(*ob, {o.width, TRIGGER_HEIGHT, 1.0f}, o.kill ? "Kill" : "Obstacle");
    GameObject* look = Child(*ob, "Look", {0.0f, -TRIGGER_HEIGHT / 2 + 0.5f, 0.0f}, {o.width, 1.0f, 1.0f});
    AddMesh(*look, MeshKind::BOX, o.kill ? KILL_COLOUR : SPIKE_COLOUR);
  }
  GameObject* waters = Child(root, "Water", glm::vec3(0.0f));
  for (const D::Water& w : course.water) {
    const float mid = (w.left + w.right) / 2, width = w.right - w.left;
    const Spot at = At(spline, course, (w.from + w.to) / 2, mid);
    GameObject* water = Child(*waters, "Pool", at.position + glm::vec3(0.0f, TRIGGER_HEIGHT / 2, 0.0f));
    water->transform()->SetRotation(at.rotation);
    TriggerBox(*water, {width, TRIGGER_HEIGHT, w.to - w.from}, "Water2");
    GameObject* look = Child(*water, "Surface", {0.0f, -TRIGGER_HEIGHT / 2 + 0.05f, 0.0f}, {width, 1.0f, w.to - w.from});
    AddMesh(*look, MeshKind::PLANE, WATER_COLOUR);
  }
}

}  // namespace

float SecondCourse::BallDiameter(int k) { return 1.6f + 0.12f * static_cast<float>(k); }

sph::Prefab SecondCourse::RoadsideBall(int value, int layer, bool gravity) {
  const int k = static_cast<int>(std::lround(std::log2(value))) - 1;
  const float d = BallDiameter(k);
  return sph::Prefab("Ball" + std::to_string(value), std::to_string(value), layer, [value, d, gravity](GameObject& b) {
    b.transform()->SetLocalScale(glm::vec3(d));
    AddMesh(b, MeshKind::SPHERE, glm::vec4(1.0f), value);
    b.AddComponent<sph::SphereCollider>()->SetRadius(0.5f);
    b.AddComponent<sph::Rigidbody>()->SetUseGravity(gravity);
  });
}

SecondCourseData SecondCourse::Load() {
  SecondCourseData course;
  std::string error;
  const std::optional<std::string> text = sph::Resources::LoadText(RESOURCE);
  if (!text) {
    error = std::string(RESOURCE) + ": missing";
  } else if (ParseSecondCourse(*text, RESOURCE, course, error)) {
    return course;
  }
  sph::Log::Error("SecondScene: " + error + "; playing the fallback course");
  return FallbackSecondCourse();
}

sph::Prefab SecondCourse::Build(const SecondCourseData& course) {
  return sph::Prefab("SecondCourse", [course](GameObject& root) {
    std::vector<glm::vec3> points;
    for (const glm::vec2& p : course.path) points.emplace_back(p.x, 0.0f, p.y);
    root.AddComponent<sph::SplineComputer>(points);
    const sph::Spline spline(points, false);
    BuildRoad(root, spline, course.finish);
    BuildGround(root, course);
    BuildFinish(root, course);
    BuildPlacements(root, spline, course);
  });
}
