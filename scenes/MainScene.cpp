#include "MainScene.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "CourseBuilder.h"
#include "RunnerPrefabs.h"
#include "RunnerSkins.h"
#include "RunnerUi.h"
#include "SceneServices.h"
#include "analytics/GameFirebase.h"
#include "core/EventManager.h"
#include "core/ObjectPooler.h"
#include "level/Maker.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/LookRotation.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/VirtualCamera.h"
#include "runner/BuildingMove.h"
#include "runner/Enemy.h"
#include "runner/GameManager.h"
#include "runner/HapticManager.h"
#include "runner/ParticleManager.h"
#include "runner/PlaneScript.h"
#include "runner/Player.h"
#include "runner/PlayerChild.h"
#include "runner/PrefabRegistry.h"
#include "runner/PreviewMap.h"
#include "runner/SoundManager.h"

namespace {

using sph::GameObject;
using SceneServices::Effect;
using SceneServices::Mesh;
using SceneServices::Obj;
using SceneServices::Source;

void BuildManagers() {
  GameObject* managers = Obj("Managers");
  auto* pm = managers->AddComponent<ParticleManager>();
  SceneServices::BuildEffects(managers, *pm);
  managers->AddComponent<HapticManager>();

  // The pool: roadside copies (layer 6) for roadside merges, and pieces that
  // break off the player's ball (layer 7), one kind per value.
  auto* pool = managers->AddComponent<ObjectPooler>();
  const RunnerPrefabs& P = RunnerPrefabs::Get();
  for (int k = 0; k < 11; ++k) {
    ObjectPoolItem enemy;
    enemy.amountToPool = MainScene::POOL_COPIES;
    enemy.objectToPool = P.balls[static_cast<size_t>(k)];
    enemy.shouldExpand = true;
    pool->itemsToPool.push_back(enemy);
    const int value = 2 << k;
    const float d = MainScene::PlayerBallDiameter(k);
    ObjectPoolItem piece;
    piece.amountToPool = 1;
    piece.shouldExpand = true;
    piece.objectToPool = sph::Prefab("Piece" + std::to_string(value), std::to_string(value),
                                     sph::Layers::PLAYER_BALL_NO_SCRIPT, [value, d](GameObject& r) {
                                       r.transform()->SetLocalScale(glm::vec3(d * 0.7f));
                                       Mesh(&r, sph::MeshKind::SPHERE, glm::vec4(1.0f), value);
                                       r.AddComponent<sph::SphereCollider>();
                                       r.AddComponent<sph::Rigidbody>()->SetMass(1.0f);
                                     });
    pool->itemsToPool.push_back(piece);
  }
}

void BuildMaker() {
  const RunnerPrefabs& P = RunnerPrefabs::Get();
  auto* maker = Obj("Maker")->AddComponent<Maker>();
  maker->road = P.road;
  maker->thorn = P.thorn;
  maker->balls = P.balls;
  maker->finishArea = P.finishArea;
  maker->pipe = P.pipe;
  maker->eventWall = P.eventWall;
  maker->eventResLive = P.eventResLive;
  maker->rollBall = P.rollBall;
  maker->rollBallTrigger = P.rollBallTrigger;
  maker->track = P.track;
}

GameObject* BuildPlayer() {
  // The player is turned so that the holder's local y runs across the road
  // (+y of the player is +x of the scene); the holder turns back, so the
  // balls inside it stand upright in scene axes.
  GameObject* playerObj = Obj("Player", nullptr, {0, CourseBuilder::WAY_Y, 0});
  playerObj->SetTag("Player");
  playerObj->transform()->SetLocalEulerAngles({0, 0, -90});
  auto* player = playerObj->AddComponent<Player>();
  player->_speed = MainScene::PLAYER_SPEED;
  player->_rotationSpeed = MainScene::PLAYER_SPEED;
  player->pathCreator = CourseBuilder::LoadBuiltInCourses();

  // The balls' own sounds (merge, knock, obstacle), shared by all eleven;
  // moved behind the holder and the finish glow below, which are children 0 and 1.
  GameObject* sounds = Obj("BallSounds", playerObj);
  const sph::Ref<sph::AudioSource> upgrade = Source(sounds, "upgrade");
  const sph::Ref<sph::AudioSource> hit = Source(sounds, "hit");
  const sph::Ref<sph::AudioSource> obstacle = Source(sounds, "obstacle");

  GameObject* holder = Obj("BallHolder", playerObj);
  holder->transform()->SetLocalEulerAngles({0, 0, 90});
  // The merge burst shares the holder with the balls (it is placed at the
  // ball's local position); it is moved behind the 11 balls below.
  GameObject* burst = Effect(holder, "MergeBurst", glm::vec4(1.0f), 24)->gameObject();
  for (int k = 0; k < 11; ++k) {
    const int value = 2 << k;
    GameObject* ball = Obj("Ball" + std::to_string(value), holder, {0, 6, 0});
    ball->SetTag(std::to_string(value));
    ball->SetLayer(sph::Layers::PLAYER_BALL);
    ball->transform()->SetLocalScale(glm::vec3(MainScene::PlayerBallDiameter(k)));
    Mesh(ball, sph::MeshKind::SPHERE, glm::vec4(1.0f), value);
    GameObject* band = Obj("Band", ball);  // first child: the decoration
    band->transform()->SetLocalScale({1.04f, 0.12f, 1.04f});
    Mesh(band, sph::MeshKind::CYLINDER, {1.0f, 1.0f, 1.0f, 0.6f});
    ball->AddComponent<sph::SphereCollider>()->SetRadius(0.5f);
    auto* rb = ball->AddComponent<sph::Rigidbody>();
    rb->SetMass(MainScene::PLAYER_BALL_MASS);
    // Ball 2 waits kinematic on the home page until play releases it; the
    // others are shown mid-run and fall and bounce at once.
    rb->SetIsKinematic(k == 0);
    // The path and the drag place the ball; physics only lifts and drops it.
    rb->SetConstraints(sph::RigidbodyConstraints::FREEZE_POSITION_X | sph::RigidbodyConstraints::FREEZE_POSITION_Z |
                       sph::RigidbodyConstraints::FREEZE_ROTATION);
    auto* child = ball->AddComponent<PlayerChild>();
    child->colliderParticleGameObject = sph::Ref<GameObject>(burst);
    child->upgradeAudio = upgrade;
    child->hitAudio = hit;
    child->obstacleAudio = obstacle;
    ball->SetActive(k == 0);
  }
  // Move the burst object after the balls so the holder's children 0 … 10 are the balls.
  burst->transform()->SetAsLastSibling();
  // Child 1: the glow shown from the finish line on.
  GameObject* glow = Obj("FinishGlow", playerObj);
  GameObject* ring = Obj("Ring", glow, {0, 0, 0});
  ring->transform()->SetLocalScale({0.3f, 4.0f, 4.0f});
  Mesh(ring, sph::MeshKind::DISC, {1.0f, 0.9f, 0.3f, 0.5f});
  glow->SetActive(false);
  sounds->transform()->SetAsLastSibling();
  return playerObj;
}

void BuildScenery(GameManager* gm) {
  GameObject* sun = Obj("Directional Light", nullptr, {0, 50, 0});
  sun->transform()->SetLocalEulerAngles({50, -30, 0});
  sun->AddComponent<sph::Light>();

  // Scene style 0: water under the whole course; its trigger splashes.
  GameObject* water = Obj("WaterPlane", nullptr, {0, -4, 600});
  water->transform()->SetLocalScale({3000, 1, 4000});
  gm->planWaterMesh = sph::Ref<sph::MeshRenderer>(Mesh(water, sph::MeshKind::PLANE, RunnerPrefabs::WATER_COLOUR));
  GameObject* waterTrigger = Obj("WaterTrigger", nullptr, {0, -8, 600});
  waterTrigger->SetTag("Water2");
  auto* wbox = waterTrigger->AddComponent<sph::BoxCollider>();
  wbox->SetIsTrigger(true);
  wbox->SetSize({3000, 4, 4000});
  waterTrigger->AddComponent<PlaneScript>();
  gm->planWaterColliderObj = sph::Ref<GameObject>(waterTrigger);
  // Below everything, in every style: a ball that leaves the road always
  // ends the run instead of falling for ever (style 1 has no water).
  GameObject* catcher = Obj("FallCatcher", nullptr, {0, -40, 600});
  catcher->SetTag("Water2");
  auto* cbox = catcher->AddComponent<sph::BoxCollider>();
  cbox->SetIsTrigger(true);
  cbox->SetSize({3000, 10, 4000});

  // Scene style 1: rows of buildings beside the road that scroll toward the ball.
  GameObject* buildings = Obj("BuildingMove");
  for (int i = 0; i < 40; ++i) {
    for (float side : {-1.0f, 1.0f}) {
      float h = 12.0f + static_cast<float>((i * 7 + (side > 0 ? 3 : 0)) % 5) * 6.0f;
      GameObject* b = Obj("Building", buildings, {side * 30.0f, h / 2 - 10.0f, 40.0f * static_cast<float>(i)});
      b->transform()->SetLocalScale({16, h, 24});
      Mesh(b, sph::MeshKind::BOX, {0.55f, 0.6f, 0.7f, 1.0f});
    }
  }
  buildings->AddComponent<BuildingMove>();
  gm->buildingMoveObj = sph::Ref<GameObject>(buildings);
}

// The main camera's place behind the ball and the point ahead of the ball it
// looks at, both from the ball, scene units.
constexpr glm::vec3 MAIN_CAMERA_OFFSET{0, 13, -15};
constexpr glm::vec3 MAIN_CAMERA_AIM{0, 2, 8};
// Where the preview flight starts, scene units from the course's start: high
// and far enough behind it that the view holds the course ahead up to the
// horizon (or the far plane) and the ball in its lower half.
constexpr glm::vec3 PREVIEW_RIG_START{0, 30, -50};

void BuildCameras(GameManager* gm, GameObject* player) {
  GameObject* cam = Obj("Main Camera", nullptr, {0, 14, -16});
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<sph::Camera>();
  camera->farClipPlane = 600.0f;

  GameObject* holder = player->transform()->GetChild(0)->gameObject();
  auto vcam = [&](const char* name, GameObject* parent, glm::vec3 offset, bool follow) {
    GameObject* o = Obj(name, parent, follow ? glm::vec3(0) : offset);
    auto* v = o->AddComponent<sph::VirtualCamera>();
    if (follow) {
      v->follow = sph::Ref<GameObject>(holder);
      v->followOffset = offset;
      v->followDamping = {0.3f, 0.6f, 0.0f};
    }
    v->lookAt = sph::Ref<GameObject>(holder);
    v->lookAtOffset = MAIN_CAMERA_AIM;
    return v;
  };
  gm->vCam[0] = sph::Ref<sph::VirtualCamera>(vcam("CM vcam main", nullptr, MAIN_CAMERA_OFFSET, true));
  gm->vCam[1] = sph::Ref<sph::VirtualCamera>(vcam("CM vcam finish", nullptr, {9, 16, -20}, true));
  // The preview rig starts high behind the start and flies down to the
  // ball. Its camera looks along the rig, down the course the way the ball
  // will roll (never back at the ball from ahead of it); at the flight's end
  // it stands where the main camera does, looking at the same point, so the
  // hand-over shows no jump.
  GameObject* rig = Obj("PreviewRig", nullptr, PREVIEW_RIG_START);
  auto* preview = rig->AddComponent<PreviewMap>();
  gm->previewMap = sph::Ref<PreviewMap>(preview);
  sph::VirtualCamera* previewCam = vcam("CM vcam preview", rig, MAIN_CAMERA_OFFSET, false);
  previewCam->lookAt = sph::Ref<GameObject>();
  previewCam->transform()->SetLocalRotation(sph::LookRotation(MAIN_CAMERA_AIM - MAIN_CAMERA_OFFSET));
  gm->vCam[2] = sph::Ref<sph::VirtualCamera>(previewCam);
  gm->vCam[1]->gameObject()->SetActive(false);
  gm->vCam[2]->gameObject()->SetActive(false);
}

}  // namespace

float MainScene::PlayerBallDiameter(int k) {
  const int value = 2 << k;
  auto it = Maker::ballSize.find(value);
  return (it != Maker::ballSize.end() ? it->second : 2.4f) + 0.4f;
}

void MainScene::Build(sph::Engine& engine) {
  sph::Physics::SetGravity({0, GRAVITY_Y, 0});
  SceneServices::RegisterClips();
  PrefabRegistry::Register(std::string(Enemy::BOOM_PARTICLE_PATH), RunnerPrefabs::Get().earnEnemy);
  SceneServices::BuildServices();
  GameObject* roadsideSounds = Obj("RoadsideBallSounds");
  RunnerPrefabs::roadsideHitAudio = Source(roadsideSounds, "hit");
  RunnerPrefabs::roadsideUpgradeAudio = Source(roadsideSounds, "upgrade");
  // Creation order matters: the controller restores the level before the
  // player picks its course, and the builder must exist when it does.
  GameObject* gmObj = Obj("GameManager");
  auto* gm = gmObj->AddComponent<GameManager>();
  gm->roadTextures = RunnerSkins::ROAD_SURFACES;
  BuildManagers();
  BuildMaker();
  GameObject* player = BuildPlayer();
  BuildCameras(gm, player);
  BuildScenery(gm);
  RunnerUi::Build();
}

void MainScene::Register(sph::Engine& engine) {
  engine.RegisterScene(NAME, [](sph::Engine& e) { Build(e); });
}
