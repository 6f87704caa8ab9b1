#include "level/NewRoadManager.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/MeshRenderer.h"

namespace {

using sph::GameObject;

class NewRoadManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    sph::Physics::SetGravity({0, 0, 0});
    // The trigger zone across the road, drawn in the editor, hidden in play.
    GameObject* zone = sph::CreateObject("Zone");
    zone->transform()->SetPosition({0, 0, 10});
    auto* box = zone->AddComponent<sph::BoxCollider>();
    box->SetSize({20, 4, 1});
    box->SetIsTrigger(true);
    mesh = zone->AddComponent<sph::MeshRenderer>();
    trigger = zone->AddComponent<NewRoadManager>();
    // The stone, far ahead and at rest.
    stone = sph::CreateObject("Stone");
    stone->transform()->SetPosition({0, 0, 60});
    stone->AddComponent<sph::SphereCollider>();
    stoneBody = stone->AddComponent<sph::Rigidbody>();
    trigger->roll = stone;
  }
  void TearDown() override { sph::Physics::SetGravity({0, -9.81f, 0}); }

  // A ball on `layer` rolling through the zone and back again.
  void PassThrough(int layer) {
    GameObject* ball = sph::CreateObject("Ball");
    ball->SetLayer(layer);
    ball->transform()->SetPosition({0, 0, 5});
    ball->AddComponent<sph::SphereCollider>();
    auto* body = ball->AddComponent<sph::Rigidbody>();
    body->SetVelocity({0, 0, 10});
    engine.RunFrames(60, 0.02);  // past the zone (z 17)
    body->SetVelocity({0, 0, -10});
    engine.RunFrames(60, 0.02);  // back through it
    sph::DestroyImmediate(ball);
  }

  sph::Engine engine;
  NewRoadManager* trigger = nullptr;
  sph::MeshRenderer* mesh = nullptr;
  GameObject* stone = nullptr;
  sph::Rigidbody* stoneBody = nullptr;
};

TEST_F(NewRoadManagerTest, PlayerBallReleasesTheStoneOnceTowardMinusZ) {
  engine.RunFrames(1, 0.02);
  EXPECT_FALSE(mesh->enabled());
  PassThrough(sph::Layers::PLAYER_BALL);
  EXPECT_TRUE(trigger->flag);
  // Mass 1: an impulse of 10 is a speed of 10, once, however often the ball passes.
  glm::vec3 v = stoneBody->velocity();
  EXPECT_NEAR(v.z, -10.0f, 1e-3f);
  EXPECT_NEAR(v.x, 0.0f, 1e-3f);
  PassThrough(sph::Layers::PLAYER_BALL);
  EXPECT_NEAR(stoneBody->velocity().z, -10.0f, 1e-3f);
}

TEST_F(NewRoadManagerTest, OtherLayersLeaveTheStoneAlone) {
  for (int layer : {sph::Layers::ENEMY, sph::Layers::PLAYER_BALL_NO_SCRIPT, sph::Layers::DEFAULT}) {
    PassThrough(layer);
    EXPECT_FALSE(trigger->flag) << layer;
    EXPECT_EQ(stoneBody->velocity(), glm::vec3(0.0f)) << layer;
  }
}

TEST_F(NewRoadManagerTest, WithoutAStoneTheTriggerStillFiresWithoutFault) {
  sph::DestroyImmediate(stone);
  PassThrough(sph::Layers::PLAYER_BALL);
  EXPECT_TRUE(trigger->flag);
}

}  // namespace
