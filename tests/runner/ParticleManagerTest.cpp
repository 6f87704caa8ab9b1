/*
 * Checks that ParticleManager makes the upgrade effect as a child of the ball on the first call
 * and restarts that same child on later ones, and that the finish burst is moved to the requested
 * point and played there. The fixture assigns just the two effects these tests need.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/media/ParticleSystem.h"
#include "runner/ParticleManager.h"

namespace {

struct ParticleFixture : ::testing::Test {
  ParticleFixture() {
    sph::Log::SetEcho(false);
    pm = sph::CreateObject("ParticleManager")->AddComponent<ParticleManager>();
    pm->ballUpgrade = sph::Prefab("upgradeFx", [](sph::GameObject& root) { root.AddComponent<sph::ParticleSystem>(); });
    pm->gameEnd = sph::CreateObject("gameEnd")->AddComponent<sph::ParticleSystem>();
  }
  sph::Engine engine;
  ParticleManager* pm = nullptr;
};

TEST_F(ParticleFixture, TheUpgradeFlashIsMadeOnceAndThenReused) {
  auto* ball = sph::CreateObject("ball");
  ball->transform()->SetPosition({4.0f, 0.0f, 9.0f});
  pm->PlayBallUpgrade(ball);
  ASSERT_EQ(ball->transform()->ChildCount(), 1);
  auto* fx = ball->transform()->GetChild(0);
  EXPECT_EQ(fx->LocalPosition(), glm::vec3(0.0f));
  EXPECT_TRUE(fx->gameObject()->GetComponent<sph::ParticleSystem>()->isPlaying());

  // Stopped and cleared first, so that isPlaying() further down can be true only if the second
  // call started the effect again.
  fx->gameObject()->GetComponent<sph::ParticleSystem>()->Stop(true, sph::ParticleStopBehavior::STOP_EMITTING_AND_CLEAR);
  pm->PlayBallUpgrade(ball);
  EXPECT_EQ(ball->transform()->ChildCount(), 1);
  EXPECT_TRUE(fx->gameObject()->GetComponent<sph::ParticleSystem>()->isPlaying());
}

TEST_F(ParticleFixture, TheFinishBurstPlaysWhereItIsAskedFor) {
  pm->PlayGameEnd(1.0f, 2.0f, 3.0f);
  EXPECT_EQ(pm->gameEnd->transform()->Position(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(pm->gameEnd->isPlaying());
  pm->PlayGoldStar(0.0f, 0.0f, 0.0f);  // not in this scene: nothing happens
}

}  // namespace
