#include "scenes/TrackKit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/Spline.h"
#include "scenes/SceneServices.h"

namespace TrackKit {

using sph::GameObject;
using sph::MeshKind;



// A mesh on `o` in `colour`, with a value printed on it or a texture.
sph::MeshRenderer* AddMesh(GameObject& o, MeshKind kind, glm::vec4 colour, std::optional<int> label,
                           const std::string& texture) {
  sph::MeshRenderer* r = SceneServices::Mesh(&o, kind, colour, label);
  r->materials.back().mainTexture = texture;
  return r;
}

GameObject* Child(GameObject& parent, const std::string& name, glm::vec3 localPos, glm::vec3 localScale) {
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

Spot At(const sph::Spline& spline, const std::vector<glm::vec2>& path, float z, float across) {
  float x = path.front().x;
  for (size_t i = 0; i + 1 < path.size(); ++i)
    if (z >= path[i].y && z <= path[i + 1].y) {
      const float t = (z - path[i].y) / (path[i + 1].y - path[i].y);
      x = path[i].x + (path[i + 1].x - path[i].x) * t;
    }
  const sph::SplineSample s = spline.Sample(spline.ClosestDistance({x, 0.0f, z}));
  return {s.position + s.rotation * glm::vec3(across, 0.0f, 0.0f), s.rotation};
}

void BuildRoad(GameObject& root, const sph::Spline& spline, float finish) {
  GameObject* road = Child(root, "Road", glm::vec3(0.0f));
  // The stair's floor takes over at the line, its top level with the road's:
  // a tile reaching past it would share that surface and flicker through it.
  const glm::vec3 end = spline.Sample(spline.Length()).position;
  const float length = std::min(spline.Length(), spline.ClosestDistance({end.x, 0.0f, finish}));
  for (float d = 0.0f; d < length - 0.01f; d += TILE_LENGTH) {
    const float tileLength = std::min(TILE_LENGTH, length - d);
    // Each tile reaches a little under the next, so bends show no cracks; the last one ends on the line.
    const float overlap = d + tileLength < length - 0.01f ? 0.3f : 0.0f;
    const sph::SplineSample s = spline.Sample(d + tileLength / 2 + overlap / 2);
    GameObject* tile = Child(*road, "Tile", s.position + glm::vec3(0.0f, -0.2f, 0.0f),
                             {2 * TRACK_EDGE, 0.4f, tileLength + overlap});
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
void BuildGround(GameObject& root, const std::vector<glm::vec2>& path, float finish) {
  const float start = path.front().y - 20.0f;
  const float end = path.back().y + 40.0f;
  GameObject* ground = Child(root, "Ground", {0.0f, -1.0f, (start + finish) / 2});
  ground->AddComponent<sph::BoxCollider>()->SetSize({400.0f, 2.0f, finish - start});
  GameObject* floor = Child(root, "StairFloor", {path.back().x, -1.0f, (finish + end) / 2});
  floor->SetTag("FinishStair");
  floor->AddComponent<sph::BoxCollider>()->SetSize({400.0f, 2.0f, end - finish});
  // Its top a hair under the road's, so where the last road tile reaches onto
  // it (the line is found on the spline to a few hundredths) the two never
  // share a plane.
  GameObject* look = Child(*floor, "Floor", {0.0f, 0.8f - FLOOR_DROP, 0.0f}, {2 * TRACK_EDGE, 0.4f, end - finish});
  AddMesh(*look, MeshKind::BOX, FLOOR_COLOUR);
}

void BuildFinish(GameObject& root, const std::vector<glm::vec2>& path, float finish) {
  const float x = path.back().x;
  GameObject* line = Child(root, "FinishLine", {x, TRIGGER_HEIGHT / 2, finish});
  TriggerBox(*line, {2 * TRACK_EDGE, TRIGGER_HEIGHT, 1.0f}, "FinishLine");
  GameObject* stripe = Child(*line, "Stripe", {0.0f, -TRIGGER_HEIGHT / 2 + 0.03f, 0.0f},
                             {2 * TRACK_EDGE, 1.0f, 1.0f});
  AddMesh(*stripe, MeshKind::PLANE, LINE_COLOUR, {}, "finish_line");

  GameObject* stair = Child(root, "Stair", {x, 0.0f, finish + STAIR_GAP});
  for (int k = 0; k < 11; ++k) {
    const int value = 2 << k;
    const float z = (static_cast<float>(k) + 0.5f) * STAIR_BLOCK_LENGTH;
    GameObject* block = Child(*stair, "Block" + std::to_string(value), {0.0f, 0.0f, z});
    block->SetLayer(sph::Layers::FINISH_CUBE);
    auto* box = block->AddComponent<sph::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter({0.0f, TRIGGER_HEIGHT, 0.0f});
    box->SetSize({2 * TRACK_EDGE, 2 * TRIGGER_HEIGHT, STAIR_BLOCK_LENGTH - 0.2f});
    block->SetTag(std::to_string(value));
    const float shade = 0.45f + 0.05f * static_cast<float>(k);
    GameObject* tile = Child(*block, "Tile", {0.0f, 0.1f, 0.0f},
                             {2 * TRACK_EDGE - 1.0f, 0.2f, STAIR_BLOCK_LENGTH - 0.4f});
    AddMesh(*tile, MeshKind::BOX, {shade, 0.55f, 1.0f - shade * 0.5f, 1.0f}, value);
  }
}


float BallDiameter(int k) { return 1.6f + 0.12f * static_cast<float>(k); }

void BuildValueBalls(GameObject& holder, glm::vec3 startPosition,
                     const std::function<void(GameObject&)>& addComponents) {
  for (int k = 0; k < 11; ++k) {
    const int value = 2 << k;
    GameObject* ball = Child(holder, "Ball" + std::to_string(value), startPosition, glm::vec3(BallDiameter(k)));
    ball->SetTag(std::to_string(value));
    ball->SetLayer(sph::Layers::PLAYER_BALL);
    AddMesh(*ball, MeshKind::SPHERE, glm::vec4(1.0f), value);
    ball->AddComponent<sph::SphereCollider>()->SetRadius(0.5f);
    auto* rb = ball->AddComponent<sph::Rigidbody>();
    rb->SetConstraints(sph::RigidbodyConstraints::FREEZE_POSITION_X | sph::RigidbodyConstraints::FREEZE_POSITION_Z |
                       sph::RigidbodyConstraints::FREEZE_ROTATION);
    addComponents(*ball);
    ball->SetActive(k == 0);
  }
}

sph::Prefab RoadsideBall(int value, int layer, bool gravity) {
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

}  // namespace TrackKit
