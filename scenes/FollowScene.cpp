/*
 * Assembles the follow scene from game objects and registers the function that does so under the
 * scene's name. Build sets gravity, the sound clips and the services first, then creates the
 * light, the managers with the ball pool, the controller with its level maps, the player, the
 * cameras and at last the interface. The controller and the player are passed on to the camera
 * step, which looks up the ball holder below the player and stores both cameras in the controller,
 * so these two must exist before it runs.
 */
#include "scenes/FollowScene.h"

#include <string>

#include <glm/glm.hpp>

#include "core/ObjectPooler.h"
#include "follow/FollowGameManager.h"
#include "follow/FollowPlayer.h"
#include "follow/FollowPlayerChild.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/SplineFollower.h"
#include "platform/scene3d/VirtualCamera.h"
#include "runner/HapticManager.h"
#include "runner/ParticleManager.h"
#include "scenes/TrackKit.h"
#include "scenes/FollowMaps.h"
#include "scenes/FollowUi.h"
#include "scenes/SceneServices.h"

namespace {

using sph::GameObject;
using SceneServices::Mesh;
using SceneServices::Obj;

void BuildManagers() {
  GameObject* managers = Obj("Managers");
  auto* pm = managers->AddComponent<ParticleManager>();
  SceneServices::BuildEffects(managers, *pm);
  managers->AddComponent<HapticManager>();
  // One kind per value on "playerBallNoScript": the balls that pop out of a
  // roadside merge and the pieces an obstacle breaks off the player's ball.
  auto* pool = managers->AddComponent<ObjectPooler>();
  // Shifting 2 left by k gives the ball values: k = 0 is 2, k = 3 is 16 and k = 10 is 2048.
  for (int k = 0; k < 11; ++k) {
    ObjectPoolItem item;
    item.amountToPool = FollowScene::POOL_COPIES;
    item.objectToPool = FollowMaps::RoadsideBall(2 << k, sph::Layers::PLAYER_BALL_NO_SCRIPT, false);
    item.shouldExpand = true;
    pool->itemsToPool.push_back(item);
  }
}

GameObject* BuildPlayer() {
  GameObject* playerObj = Obj("FollowPlayer");
  playerObj->SetTag("Player");
  auto* follower = playerObj->AddComponent<sph::SplineFollower>();
  // The player is built at rest; the follower carries it along the spline only after a speed above
  // zero has been set.
  follower->followSpeed = 0.0f;
  auto* player = playerObj->AddComponent<FollowPlayer>();
  player->follower = sph::Ref<sph::SplineFollower>(follower);
  // The holder must stay the player's first child, because BuildCameras fetches it by index 0.
  GameObject* holder = Obj("BallHolder", playerObj);
  TrackKit::BuildValueBalls(*holder, FollowPlayer::BALL_START_POSITION,
                            [](GameObject& ball) { ball.AddComponent<FollowPlayerChild>(); });
  return playerObj;
}

void BuildCameras(FollowGameManager& gm, GameObject* player) {
  GameObject* cam = Obj("Main Camera", nullptr, {0, 12, -30});
  cam->SetTag("MainCamera");
  cam->AddComponent<sph::Camera>()->farClipPlane = 500.0f;
  GameObject* holder = player->transform()->GetChild(0)->gameObject();
  // Both cameras follow and aim at the same holder and differ only in their offset, so a switch
  // between them changes the viewpoint but keeps the target.
  auto vcam = [&](const char* name, glm::vec3 offset) {
    auto* v = Obj(name)->AddComponent<sph::VirtualCamera>();
    v->follow = sph::Ref<GameObject>(holder);
    v->followOffset = offset;
    v->followDamping = {0.3f, 0.6f, 0.0f};
    v->lookAt = sph::Ref<GameObject>(holder);
    v->lookAtOffset = {0, 1, 8};
    return v;
  };
  gm.vCam[0] = sph::Ref<sph::VirtualCamera>(vcam("CM vcam main", {0, 10, -14}));
  gm.vCam[1] = sph::Ref<sph::VirtualCamera>(vcam("CM vcam balls", {7, 12, -16}));
  // Leaves the main camera as the only active one at the start.
  gm.vCam[1]->gameObject()->SetActive(false);
}

}  // namespace

void FollowScene::Build(sph::Engine& engine) {
  sph::Physics::SetGravity({0, GRAVITY_Y, 0});
  SceneServices::RegisterClips();
  SceneServices::BuildServices();
  GameObject* sun = Obj("Directional Light", nullptr, {0, 50, 0});
  sun->transform()->SetLocalEulerAngles({50, -30, 0});
  sun->AddComponent<sph::Light>();
  BuildManagers();
  auto* gm = Obj("FollowGameManager")->AddComponent<FollowGameManager>();
  gm->maps = FollowMaps::LoadAll();
  gm->isStartLoading = false;
  GameObject* player = BuildPlayer();
  BuildCameras(*gm, player);
  FollowUi::Build();
}

void FollowScene::Register(sph::Engine& engine) {
  engine.RegisterScene(NAME, [](sph::Engine& e) { Build(e); });
}
