// Where the app goes when the follow scene opens: the home page of level 1,
// or straight on to the runner.
#include "FollowSceneFixture.h"

#include "follow/FollowMap.h"
#include "platform/scene3d/VirtualCamera.h"

namespace {

using follow_test::FollowSceneFixture;

struct StartCase {
  const char* label;
  int guide;
  bool isStartLoading;
  int level;
  bool runner;    // "MainScene" loaded at once
  bool coinPage;  // the home's gold display is up (the guide-closed path)
};

class FollowStart : public FollowSceneFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FollowStart, GoesHomeOrOnToTheRunner) {
  const StartCase& c = GetParam();
  // One frame short of Start, so the scene's start variant can be chosen first.
  Load({{"guide", c.guide}, {"LEVEL", c.level}}, 0);
  FollowGameManager::instance->isStartLoading = c.isStartLoading;
  engine.RunFrames(2, DT);
  if (c.runner) {
    EXPECT_EQ(Scene(), "MainScene");
    return;
  }
  ASSERT_EQ(Scene(), "FollowScene");
  EXPECT_FALSE(Shown("PageGuide")) << "the guide is shown on the first start only";
  EXPECT_TRUE(Shown("PageMain"));
  EXPECT_TRUE(Shown("PanelCoin"));
  EXPECT_EQ(Shown("PageCoin"), c.coinPage);
  EXPECT_FALSE(Shown("PagePlaying"));
  FollowGameManager* gm = FollowGameManager::instance.Get();
  ASSERT_TRUE(gm->currentMap);
  EXPECT_NE(gm->currentMap->GetComponent<FollowMap>(), nullptr);
  FollowPlayer* p = FollowPlayer::instance.Get();
  EXPECT_EQ(p->childBallID, 0);
  EXPECT_EQ(p->runningSpeed(), 0.0f);
  EXPECT_EQ(p->e_PLAYER_BALL_STATUS, Constants::PLAYER_BALL_STATUS::ROAD);
  EXPECT_NEAR(p->follower->percent(), FollowPlayer::CLIP_FROM, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FollowStart,
    ::testing::Values(// The follow scene plays level 1 only; a player who went on before
                      // the guide flag was written goes back to the runner.
                      StartCase{"GuideUnseenLevelThreeGoesToTheRunner", 0, false, 3, true, false},
                      StartCase{"GuideSeenLevelOneShowsHome", 1, false, 1, false, true},
                      StartCase{"GuideSeenLevelTwoGoesToTheRunner", 1, false, 2, true, false},
                      StartCase{"StartLoadingLevelOneShowsHomeWithoutTheCoinPage", 1, true, 1, false, false},
                      StartCase{"StartLoadingLevelFiveGoesToTheRunner", 1, true, 5, true, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.label); });

TEST_F(FollowSceneFixture, PlayTapSetsTheBallRollingOnItsSpline) {
  Load();
  ASSERT_TRUE(Shown("PageMain"));
  ASSERT_TRUE(sph::UiTester::Tap("PageMain"));
  EXPECT_FALSE(Shown("PageMain"));
  EXPECT_TRUE(Shown("PagePlaying"));
  FollowPlayer* p = FollowPlayer::instance.Get();
  EXPECT_FLOAT_EQ(p->runningSpeed(), FollowGameManager::PLAY_SPEED);
  const double before = p->follower->distance();
  Seconds(1.0);
  EXPECT_NEAR(p->follower->distance() - before, FollowGameManager::PLAY_SPEED, 0.5);
  EXPECT_TRUE(FollowGameManager::instance->vCam[0]->gameObject()->activeSelf());
}

TEST_F(FollowSceneFixture, EveryBusEventOfTheTableHasExactlyOneListener) {
  Load();
  EventManager* bus = EventManager::Instance();
  ASSERT_NE(bus, nullptr);
  size_t total = 0;
  for (std::string_view name : constants_detail::EVENT_NAMES) total += bus->ListenerCount(name);
  for (std::string_view name : constants_detail::AD_NAMES) {
    const size_t n = bus->ListenerCount(name);
    const bool unheard = name == "CLICKED_X3GOLD_LOADING" || name == "CLICKED_DIALOG_CLOSED_IN_FINISH";
    EXPECT_EQ(n, unheard ? 0u : 1u) << name;
    total += n;
  }
  EXPECT_EQ(total, static_cast<size_t>(FollowGameManager::LISTENER_COUNT));
}

}  // namespace
