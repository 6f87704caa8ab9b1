/*
 * Puts the second scene together from parts built elsewhere. Register files Build under the
 * scene's name, and Build then sets up physics and services, the managers with their ball pool,
 * the course, the player and the interface. The course has to exist before the player, because the
 * player's mover holds a reference to the spline component on the course's root.
 */
#include "scenes/SecondScene.h"

#include <string>

#include <glm/glm.hpp>

#include "core/ObjectPooler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/SplineComputer.h"
#include "platform/scene3d/SplineFollower.h"
#include "runner/Enemy.h"
#include "runner/HapticManager.h"
#include "runner/ParticleManager.h"
#include "runner/PrefabRegistry.h"
#include "scenes/RunnerPrefabs.h"
#include "scenes/SceneServices.h"
#include "scenes/SecondCourse.h"
#include "scenes/TrackKit.h"
#include "scenes/SecondUi.h"
#include "second/SecondGameManager.h"
#include "second/SecondHelper.h"
#include "second/SecondOther.h"
#include "second/SecondMover.h"
#include "second/SecondPlayer.h"
#include "second/SecondPlayerBall.h"
#include "second/SecondPlayerChild.h"

namespace {

using sph::GameObject;
using SceneServices::Mesh;
using SceneServices::Obj;

constexpr glm::vec3 BALL_START_POSITION{0.0f, 2.0f, 0.0f};  // holder-local
// The camera rides behind and above the ball, looking down the course.
constexpr glm::vec3 CAMERA_OFFSET{0.0f, 11.0f, -15.0f};
// The 28 degree pitch aims the middle of the view about 11 / tan 28° = 20.7 units ahead of the
// camera at the player object's height, so some 5.7 units in front of it.
constexpr glm::vec3 CAMERA_ANGLES{28.0f, 0.0f, 0.0f};
// A fraction, not a percentage: 1.0 would be the whole course.
constexpr double START_PERCENT = 0.02;  // of the course, where the ball waits at home

void BuildManagers() {
  GameObject* managers = Obj("Managers");
  auto* pm = managers->AddComponent<ParticleManager>();
  SceneServices::BuildEffects(managers, *pm);
  managers->AddComponent<HapticManager>();
  // Per value: pieces an obstacle breaks off the ball and the balls a
  // roadside merge pops up ("playerBallNoScript"), and the balls a burst
  // pair pops up ("Enemy").
  auto* pool = managers->AddComponent<ObjectPooler>();
  // 2 << k runs from 2 to 2048, the same values a course file may use. Two layers for 11 values
  // make 22 pool entries, or 44 ready balls at two copies apiece.
  for (int k = 0; k < 11; ++k) {
    for (int layer : {sph::Layers::PLAYER_BALL_NO_SCRIPT, sph::Layers::ENEMY}) {
      ObjectPoolItem item;
      item.amountToPool = SecondScene::POOL_COPIES;
      item.objectToPool = TrackKit::RoadsideBall(2 << k, layer, true);
      item.shouldExpand = true;
      pool->itemsToPool.push_back(item);
    }
  }
  Obj("SecondHelper")->AddComponent<SecondHelper>();
}

// The given spline component goes to the mover, together with the follower made here on the same
// object.
GameObject* BuildPlayer(sph::SplineComputer* course) {
  GameObject* playerObj = Obj("SecondPlayer");
  playerObj->SetTag("Player");
  auto* follower = playerObj->AddComponent<sph::SplineFollower>();
  playerObj->AddComponent<SecondPlayer>();
  auto* mover = playerObj->AddComponent<SecondMover>();
  mover->follower = sph::Ref<sph::SplineFollower>(follower);
  mover->course = sph::Ref<sph::SplineComputer>(course);
  mover->startPercent = START_PERCENT;
  GameObject* holder = Obj("BallHolder", playerObj);
  // The callback adds the player's own behaviour to the balls, which TrackKit builds without
  // knowing of it.
  TrackKit::BuildValueBalls(*holder, BALL_START_POSITION, [](GameObject& ball) {
    ball.AddComponent<SecondPlayerChild>();
    ball.AddComponent<SecondPlayerBall>();
  });
  // Hung on the player object beside the holder, not under it, so moving the holder alone leaves
  // the camera where it is.
  GameObject* cam = Obj("Main Camera", playerObj, CAMERA_OFFSET);
  cam->SetTag("MainCamera");
  cam->transform()->SetLocalEulerAngles(CAMERA_ANGLES);
  cam->AddComponent<sph::Camera>()->farClipPlane = 500.0f;
  return playerObj;
}

}  // namespace

void SecondScene::Build(sph::Engine& engine) {
  sph::Physics::SetGravity({0, GRAVITY_Y, 0});
  SceneServices::RegisterClips();
  SceneServices::BuildServices();
  // Uses the path constant SecondOther declares, so the key is written in one place.
  PrefabRegistry::Register(std::string(SecondOther::BURST_PATH), RunnerPrefabs::Get().earnEnemy);
  GameObject* sun = Obj("Directional Light", nullptr, {0, 50, 0});
  sun->transform()->SetLocalEulerAngles({50, -30, 0});
  sun->AddComponent<sph::Light>();
  BuildManagers();
  Obj("SecondGameManager")->AddComponent<SecondGameManager>();
  // The prefab's callback puts the spline component on the root itself, which is where the next
  // line looks for it.
  GameObject* course = sph::Instantiate(SecondCourse::Build(SecondCourse::Load()));
  BuildPlayer(course->GetComponent<sph::SplineComputer>());
  SecondUi::Build();
}

// Only stores the callback; no object is made until the engine runs it.
void SecondScene::Register(sph::Engine& engine) {
  engine.RegisterScene(NAME, [](sph::Engine& e) { Build(e); });
}
