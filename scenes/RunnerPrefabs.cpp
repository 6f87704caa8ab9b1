#include "RunnerPrefabs.h"

#include <string>

#include <glm/glm.hpp>

#include "RoadRunCollider.h"
#include "level/NewRoadManager.h"
#include "platform/media/AudioSource.h"
#include "runner/Enemy.h"
#include "runner/Finish.h"
#include "runner/LineSaw.h"
#include "runner/ResLive.h"
#include "runner/SectionEvent.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/MeshRenderer.h"

namespace {

using sph::GameObject;
using sph::MeshKind;

constexpr glm::vec4 ROAD_COLOUR = RunnerPrefabs::ROAD_COLOUR;
constexpr glm::vec4 SAW_COLOUR = RunnerPrefabs::SAW_COLOUR;
constexpr glm::vec4 RAIL_COLOUR = RunnerPrefabs::RAIL_COLOUR;
constexpr glm::vec4 STONE_COLOUR = RunnerPrefabs::STONE_COLOUR;
constexpr glm::vec4 PIPE_COLOUR = RunnerPrefabs::PIPE_COLOUR;
constexpr glm::vec4 TRACK_COLOUR = RunnerPrefabs::TRACK_COLOUR;
constexpr glm::vec4 HIDDEN_COLOUR{1.0f, 1.0f, 1.0f, 0.25f};

sph::MeshRenderer* AddMesh(GameObject& o, MeshKind kind, glm::vec4 colour, std::optional<int> label = {}) {
  auto* r = o.AddComponent<sph::MeshRenderer>(kind);
  sph::Material m;
  m.color = colour;
  m.numberLabel = label;
  r->materials.push_back(m);
  return r;
}

GameObject* Child(GameObject& parent, const std::string& name, glm::vec3 localPos, glm::vec3 localScale = glm::vec3(1)) {
  GameObject* c = sph::CreateObject(name, parent.transform());
  c->transform()->SetLocalPosition(localPos);
  c->transform()->SetLocalScale(localScale);
  return c;
}

// A trigger box across the road, drawn faintly until its component switches
// the renderer off at start. Local units of its object.
void AcrossRoadTrigger(GameObject& o, glm::vec3 size) {
  auto* box = o.AddComponent<sph::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize(size);
  AddMesh(o, MeshKind::BOX, HIDDEN_COLOUR)->SetLocalBounds({{0, 0, 0}, size * 0.5f});
}

void BuildRoad(GameObject& root, bool merged) {
  // The cube is placed with scale 32: local extents make it 16 × 3.2 × 14.75.
  const float s = RunnerPrefabs::ROAD_CUBE_SCALE;
  glm::vec3 half(RoadRunCollider::CUBE_WIDTH / 2 / s, RoadRunCollider::CUBE_HEIGHT / 2 / s,
                 RoadRunCollider::CUBE_LENGTH / 2 / s);
  auto* r = AddMesh(root, MeshKind::CUSTOM, ROAD_COLOUR);
  r->customMesh = "RoadCube";
  r->SetLocalBounds({{0, 0, 0}, half});
  if (merged) root.AddComponent<RoadRunCollider>();
}

void BuildBall(GameObject& root, int value) {
  // Placed with the scale of its value; the sphere (renderer and collider on
  // the root, so visibility reaches the ball's own components) has diameter 1
  // at scale 1.
  AddMesh(root, MeshKind::SPHERE, glm::vec4(1.0f), value);
  root.AddComponent<sph::SphereCollider>()->SetRadius(RunnerPrefabs::BALL_RADIUS);
  auto* rb = root.AddComponent<sph::Rigidbody>();
  rb->SetMass(1.0f);
  rb->SetDrag(0.6f);
  rb->SetAngularDrag(0.5f);
  auto* enemy = root.AddComponent<Enemy>();
  enemy->hitAudio = RunnerPrefabs::roadsideHitAudio;
  enemy->upgradeAudio = RunnerPrefabs::roadsideUpgradeAudio;
  // A band around the ball's equator.
  GameObject* band = Child(root, "Band", {0, 0, 0}, glm::vec3(1.04f, 0.12f, 1.04f));
  AddMesh(*band, MeshKind::CYLINDER, glm::vec4(1.0f, 1.0f, 1.0f, 0.6f));
}

void BuildSaw(GameObject& root) {
  // The builder places the saw with rotation (-90, 0, 0) and scale 41.4; the
  // inner frame undoes both so the moving parts work in scene units, upright.
  GameObject* frame = Child(root, "Saw", {0, 0, 0}, glm::vec3(1.0f / 41.4f));
  frame->transform()->SetLocalEulerAngles({90, 0, 0});
  frame->AddComponent<LineSaw>();
  GameObject* rail = Child(*frame, "Rail", {0, -1.1f, -1.75f}, {0.4f, 0.2f, 7.5f});
  AddMesh(*rail, MeshKind::BOX, RAIL_COLOUR);
  GameObject* blade = Child(*frame, "Blade", {0, 0, 0});
  blade->SetTag("Obstacle");
  auto* trig = blade->AddComponent<sph::SphereCollider>();
  trig->SetIsTrigger(true);
  trig->SetRadius(2.0f);
  auto* rb = blade->AddComponent<sph::Rigidbody>();
  rb->SetIsKinematic(true);
  rb->SetUseGravity(false);
  GameObject* disc = Child(*blade, "Disc", {0, 0, 0}, {4.0f, 0.3f, 4.0f});
  disc->transform()->SetLocalEulerAngles({0, 0, 90});
  AddMesh(*disc, MeshKind::CYLINDER, SAW_COLOUR);
}

void BuildFinishArea(GameObject& root) {
  // Origin on the finish line, at the height the builder gives it (2.46
  // above a road at y 0); children are in scene units, unrotated.
  const float originY = 2.46f;
  const float roadTop = RunnerPrefabs::ROAD_TOP - originY;
  root.AddComponent<Finish>();
  GameObject* line = Child(root, "FinishLine", {0, 2.0f, 0});
  line->SetTag("FinishLine");
  auto* lineBox = line->AddComponent<sph::BoxCollider>();
  lineBox->SetIsTrigger(true);
  lineBox->SetSize({2 * RunnerPrefabs::ROAD_HALF_WIDTH, 10.0f, 1.0f});
  Child(*line, "GlideTarget", {0, 0, 6.0f});  // first child: where the ball glides to
  // The gate: its crossbar high over the cameras' path (they ride 13 to 16
  // above the ball), so it leaves the top of the view well before the
  // camera reaches it instead of sweeping across the middle.
  const float barY = RunnerPrefabs::GATE_BAR_HEIGHT - originY;
  GameObject* banner = Child(root, "Banner", {0, barY, 0}, {2 * RunnerPrefabs::ROAD_HALF_WIDTH + 2, 1.2f, 0.4f});
  AddMesh(*banner, MeshKind::BOX, {0.95f, 0.95f, 0.95f, 1.0f});
  for (float x : {-RunnerPrefabs::ROAD_HALF_WIDTH - 0.5f, RunnerPrefabs::ROAD_HALF_WIDTH + 0.5f}) {
    GameObject* post = Child(root, "Post", {x, (barY + roadTop) / 2, 0}, {0.6f, barY - roadTop + 0.6f, 0.6f});
    AddMesh(*post, MeshKind::CYLINDER, {0.2f, 0.2f, 0.22f, 1.0f});
  }
  // The stair: one block per value, each a step of the stair (solid) under
  // a tall trigger column tagged with its value, so the ball passes every
  // column in order whether it rolls or flies.
  GameObject* stair = Child(root, "Stair", {0, 0, 0});
  for (int k = 0; k < 11; ++k) {
    int value = 2 << k;
    float z = RunnerPrefabs::STAIR_START + RunnerPrefabs::STAIR_DEPTH * (k + 0.5f);
    float top = roadTop + RunnerPrefabs::STAIR_RISE * (k + 1);
    float bottom = roadTop - 3.2f;
    GameObject* step = Child(*stair, "Step" + std::to_string(value), {0, (top + bottom) / 2, z},
                             {2 * RunnerPrefabs::ROAD_HALF_WIDTH, top - bottom, RunnerPrefabs::STAIR_DEPTH});
    step->SetTag("FinishStair");
    step->AddComponent<sph::BoxCollider>();
    AddMesh(*step, MeshKind::BOX, glm::vec4(1.0f), value);
    GameObject* cube = Child(*stair, std::to_string(value), {0, roadTop + 15.0f, z});
    cube->SetTag(std::to_string(value));
    cube->SetLayer(sph::Layers::FINISH_CUBE);
    auto* col = cube->AddComponent<sph::BoxCollider>();
    col->SetIsTrigger(true);
    col->SetSize({2 * RunnerPrefabs::ROAD_HALF_WIDTH, 30.0f, RunnerPrefabs::STAIR_DEPTH * 0.8f});
  }
}

void BuildPipe(GameObject& root) {
  // Placed with scale (30, 30, n × 30): one unit of length scale is 11.195/30;
  // the far end sits at the origin. The top is level with the road.
  const float unit = 11.195f / 30.0f;
  const float radius = 1.5f / 30.0f;
  const float centreY = (RunnerPrefabs::ROAD_TOP - 1.85f) / 30.0f - radius;
  auto* box = root.AddComponent<sph::BoxCollider>();
  box->SetSize({2 * radius, 2 * radius, unit});
  box->SetCenter({0, centreY, -unit / 2});
  GameObject* tube = Child(root, "Tube", {0, centreY, -unit / 2}, {2 * radius, unit, 2 * radius});
  tube->transform()->SetLocalEulerAngles({90, 0, 0});
  AddMesh(*tube, MeshKind::CYLINDER, PIPE_COLOUR);
}

void BuildRollBall(GameObject& root) {
  // Placed with scale = its diameter; rolls on its own solid sphere, and its
  // child "RollStone" is the obstacle trigger, a little larger.
  AddMesh(root, MeshKind::SPHERE, STONE_COLOUR);
  root.AddComponent<sph::SphereCollider>()->SetRadius(0.5f);
  auto* rb = root.AddComponent<sph::Rigidbody>();
  rb->SetMass(1.0f);
  rb->SetAngularDrag(0.2f);
  GameObject* stone = Child(root, "RollStone", {0, 0, 0});
  stone->SetTag("Obstacle");
  auto* trig = stone->AddComponent<sph::SphereCollider>();
  trig->SetIsTrigger(true);
  trig->SetRadius(0.56f);
  auto* krb = stone->AddComponent<sph::Rigidbody>();
  krb->SetIsKinematic(true);
  krb->SetUseGravity(false);
}

void BuildTrack(GameObject& root) {
  // Placed with scale (width, height, length); the top is at the origin.
  auto* box = root.AddComponent<sph::BoxCollider>();
  box->SetCenter({0, -0.5f, 0});
  GameObject* mesh = Child(root, "Mesh", {0, -0.5f, 0});
  AddMesh(*mesh, MeshKind::BOX, TRACK_COLOUR);
}

void BuildBurst(GameObject& root) {
  auto* ps = root.AddComponent<sph::ParticleSystem>();
  ps->main.duration = 0.5f;
  ps->main.loop = false;
  ps->main.startLifetime = {0.4f, 0.7f};
  ps->main.startSpeed = {6.0f, 12.0f};
  ps->main.startSize = {0.8f, 1.6f};
  ps->main.playOnAwake = true;
  ps->main.stopAction = sph::ParticleStopAction::DESTROY;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts.push_back({});
  ps->useAutoRandomSeed = false;
}

RunnerPrefabs Make() {
  RunnerPrefabs p;
  p.road = sph::Prefab("RoadCube", "Untagged", 0, [](GameObject& r) { BuildRoad(r, true); });
  p.roadPlain = sph::Prefab("RoadCube", "Untagged", 0, [](GameObject& r) { BuildRoad(r, false); });
  p.thorn = sph::Prefab("SawObstacle", "Untagged", 0, BuildSaw);
  for (int k = 0; k < 11; ++k) {
    int value = 2 << k;
    p.balls[static_cast<size_t>(k)] = sph::Prefab("Ball" + std::to_string(value), std::to_string(value),
                                                  sph::Layers::ENEMY,
                                                  [value](GameObject& r) { BuildBall(r, value); });
  }
  p.finishArea = sph::Prefab("FinishArea", "FinishParent", 0, BuildFinishArea);
  p.pipe = sph::Prefab("Pipe", "Untagged", 0, BuildPipe);
  p.eventWall = sph::Prefab("Section", "Untagged", 0, [](GameObject& r) {
    AcrossRoadTrigger(r, {2 * RunnerPrefabs::ROAD_HALF_WIDTH, 12.0f, 1.0f});
    r.AddComponent<SectionEvent>();
  });
  p.eventResLive = sph::Prefab("ResLive", "Untagged", 0, [](GameObject& r) {
    AcrossRoadTrigger(r, {2 * RunnerPrefabs::ROAD_HALF_WIDTH, 12.0f, 1.0f});
    r.AddComponent<ResLive>();
  });
  p.rollBall = sph::Prefab("Stone", "Untagged", sph::Layers::OBS, BuildRollBall);
  p.rollBallTrigger = sph::Prefab("StoneTrigger", "Untagged", 0, [](GameObject& r) {
    GameObject* t = Child(r, "RoadTrigger", {0, 0, 0});
    AcrossRoadTrigger(*t, {2 * RunnerPrefabs::ROAD_HALF_WIDTH, 10.0f, 2.0f});
    t->AddComponent<NewRoadManager>();
  });
  p.track = sph::Prefab("Track", "Untagged", 0, BuildTrack);
  p.earnEnemy = sph::Prefab("Earn_enemy", "Untagged", 0, BuildBurst);
  return p;
}

}  // namespace

const RunnerPrefabs& RunnerPrefabs::Get() {
  static const RunnerPrefabs prefabs = Make();
  return prefabs;
}
