/*
 * Takes one BuildingMove through standing, running and standing again, with the manager's stop
 * flag as the switch and the player's speed as the source of its own.
 */
#include <gtest/gtest.h>

#include "PlayerChildFixture.h"
#include "runner/BuildingMove.h"

using ball_test::BallScene;

TEST(BuildingMoveScroll, BuildingsScrollOnlyDuringARunAndGoBackToTheirStart) {
  BallScene s;
  s.player->_speed = 12.0f;
  s.gm->_isStopped = true;
  auto* buildings = sph::CreateObject("Buildings");
  buildings->transform()->SetPosition({5.0f, 0.0f, 40.0f});
  auto* move = buildings->AddComponent<BuildingMove>();
  s.Seconds(1.0);
  EXPECT_FLOAT_EQ(move->_speed, 48.0f);
  EXPECT_EQ(buildings->transform()->Position(), glm::vec3(5.0f, 0.0f, 40.0f)) << "home page: standing still";

  s.gm->_isStopped = false;
  s.engine.RunFrames(30, 1.0 / 60.0);
  // Thirty frames of 1/60 s make half a second, so at speed 48 the buildings go 24 units towards
  // the player, from z 40 to 16.
  EXPECT_NEAR(buildings->transform()->Position().z, 40.0f - 48.0f * 0.5f, 1e-3f);
  EXPECT_EQ(buildings->transform()->Position().x, 5.0f);

  s.gm->_isStopped = true;
  move->ResetPosition();
  s.engine.RunFrames(30, 1.0 / 60.0);
  EXPECT_EQ(buildings->transform()->Position(), glm::vec3(5.0f, 0.0f, 40.0f));
}
