/*
 * Calls a section wall's trigger handler directly: a foreign object reports nothing, while the
 * ball sends one analytics event built from the level, score, path id and the wall's object name.
 */
#include <gtest/gtest.h>

#include "PlayerChildFixture.h"
#include "platform/scene3d/MeshRenderer.h"
#include "runner/SectionEvent.h"

using ball_test::BallScene;

TEST(SectionEventReport, SectionIsReportedOnceWithScoreCourseAndName) {
  BallScene s;
  s.gm->level = 7;
  s.player->score = 64;
  s.player->pathCreatorID = 11;
  auto* wall = sph::CreateObject("section_3");
  auto* renderer = wall->AddComponent<sph::MeshRenderer>();
  auto* section = wall->AddComponent<SectionEvent>();
  s.engine.Frame(1.0 / 60.0);
  EXPECT_FALSE(renderer->enabled()) << "the wall is invisible";

  sph::GameObject* road = sph::CreateObject("road");  // not the player's ball
  section->OnTriggerEnter(*road);
  EXPECT_TRUE(BallScene::Events("level_section_7").empty());

  sph::LogCapture log;
  // Three entries must leave one report, so the wall has to remember that it has fired.
  for (int pass = 0; pass < 3; ++pass) section->OnTriggerEnter(s.Ball());
  const auto reports = BallScene::Events("level_section_7");
  ASSERT_EQ(reports.size(), 1u);
  // Numbers arrive as text, and comparing vectors also fixes the parameters' order.
  const std::vector<sph::AnalyticsSdk::Parameter> expected = {
      {"score", "64"}, {"map_id", "11"}, {"section", "section_3"}};
  EXPECT_EQ(reports[0].parameters, expected);
  EXPECT_TRUE(log.Contains("事件墙上报：level_section_7，区段：section_3分值：64，MAP_ID：11"));
}
