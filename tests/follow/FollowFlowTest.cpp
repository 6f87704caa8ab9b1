// The follow controller's flows that need no ad: the finish page's plain
// next, the retry from the fail dialog, a finish message without gold, and
// the loading pages that wait for an ad that never comes.
#include "FollowSceneFixture.h"

#include "follow/FollowMap.h"
#include "follow/PageFinishOld.h"
#include "follow/PagePlaying.h"
#include "platform/Network.h"
#include "platform/Transform.h"
#include "platform/scene3d/SplineComputer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"

namespace {

using follow_test::FollowSceneFixture;

EventMessagePtr FinishGold(int gold) {
  auto m = MakeEventMessage();
  m->SetInt(Constants::COMMON::FINISH_GOLD, gold);
  return m;
}

TEST_F(FollowSceneFixture, FinishNextPaysThePlainGoldOnceAndHandsOverToTheRunner) {
  Load({{"GOLD", 5}});
  FollowGameManager::instance->GameFinish();
  EXPECT_TRUE(Shown("PageFinishOld"));
  EXPECT_FALSE(Shown("PageFinishOld/btnNext"));
  Seconds(2.1);
  ASSERT_TRUE(Shown("PageFinishOld/btnNext"));
  ASSERT_TRUE(sph::UiTester::Tap("PageFinishOld/btnNext"));
  // The buttons go dead while the coins count up; the gold is paid at the end.
  EXPECT_FALSE(PageFinishOld::instance->btnReward->GetComponent<sph::Button>()->interactable());
  EXPECT_EQ(sph::Prefs::GetInt("GOLD"), 5);
  Seconds(2.2);
  EXPECT_EQ(sph::Prefs::GetInt("GOLD"), 5 + FollowPlayer::SCORE_COIN_ARR[0]);
  EXPECT_EQ(sph::Prefs::GetInt("LEVEL"), 2);
  EXPECT_EQ(Scene(), "MainScene");
}

// Both of the follow controller's loading pages wait 8 s for an ad that never
// comes (no network), then give their answer: the fail dialog's skip offers
// "Loading ads faild", the finish page's reward toasts "Loading ads timeout".
TEST_F(FollowSceneFixture, TheSkipAndRewardLoadingPagesGiveUpAfterEightSeconds) {
  struct Case {
    const char* label;
    bool skip;  // else the finish page's reward
  };
  for (const Case& c : {Case{"fail dialog skip", true}, Case{"finish page reward", false}}) {
    SCOPED_TRACE(c.label);
    Load();
    sph::Network::SetReachable(false);
    if (c.skip) {
      FollowGameManager::instance->GameFail("test");
      ASSERT_TRUE(sph::UiTester::Tap("PageDialogOld/yesBtn"));
    } else {
      FollowGameManager::instance->GameFinish();
      Seconds(2.1);
      ASSERT_TRUE(sph::UiTester::Tap("PageFinishOld/content/body/box/btnReward"));
    }
    ASSERT_TRUE(Shown("PageLoadingOld"));
    Seconds(7.9);
    EXPECT_TRUE(Shown("PageLoadingOld"));
    EXPECT_FALSE(Shown("PageDialogOld"));
    const size_t toasts = sph::Toast::Shown().size();
    Seconds(0.2);
    EXPECT_FALSE(Shown("PageLoadingOld"));
    if (c.skip) {
      EXPECT_TRUE(Shown("PageDialogOld"));
      EXPECT_EQ(sph::UiTester::FindControl("PageDialogOld/title")->GetComponent<sph::Text>()->text,
                "Loading ads faild");
    } else {
      ASSERT_EQ(sph::Toast::Shown().size(), toasts + 1);
      EXPECT_EQ(sph::Toast::Shown().back().message, "Loading ads timeout");
    }
    sph::Network::SetReachable(true);
  }
}

TEST_F(FollowSceneFixture, NextWithoutAMessagePaysNothingAndStays) {
  Load({{"GOLD", 5}});
  EventManager::Emit(Constants::AD::CALLBACK_NEXT_IN_FINISH_OLD);
  engine.RunFrames(2, DT);
  EXPECT_EQ(sph::Prefs::GetInt("GOLD"), 5);
  EXPECT_FALSE(sph::Prefs::HasKey("LEVEL"));
  EXPECT_EQ(Scene(), "FollowScene");
}

TEST_F(FollowSceneFixture, TheRewardMultipleCountsUnlessTheRewardTimedOut) {
  Load();
  struct Case { bool multiple, timeout; int paid; };
  for (const Case c : {Case{false, false, 40}, Case{true, false, 120}, Case{true, true, 40}}) {
    SCOPED_TRACE(std::to_string(c.paid));
    sph::Prefs::SetInt("GOLD", 0);
    auto m = FinishGold(40);
    if (c.multiple) m->SetInt(Constants::COMMON::REWARD_MULTIPLE, 3);
    if (c.timeout) m->SetBool(Constants::COMMON::REWARD_TIMEOUT, true);
    EventManager::Emit(Constants::AD::CALLBACK_NEXT_IN_FINISH_OLD, m);
    EXPECT_EQ(sph::Prefs::GetInt("GOLD"), c.paid);
    EXPECT_EQ(sph::Prefs::GetInt("LEVEL"), 2);
  }
}

TEST_F(FollowSceneFixture, RetryFromTheFailDialogIsTheHomePageOfLevelOneAgain) {
  Load();
  ASSERT_TRUE(sph::UiTester::Tap("PageMain"));
  Seconds(3.0);
  FollowGameManager::instance->GameFail("kill");
  ASSERT_TRUE(Shown("PageDialogOld"));
  ASSERT_TRUE(sph::UiTester::Tap("PageDialogOld/noBtn"));
  EXPECT_FALSE(Shown("PageDialogOld"));
  EXPECT_TRUE(Shown("PageMain"));
  EXPECT_TRUE(Shown("PanelCoin"));
  EXPECT_FALSE(Shown("PagePlaying"));
  FollowPlayer* p = FollowPlayer::instance.Get();
  EXPECT_NEAR(p->follower->percent(), FollowPlayer::CLIP_FROM, 1e-9);
  // And the home page plays again.
  ASSERT_TRUE(sph::UiTester::Tap("PageMain"));
  EXPECT_TRUE(Shown("PagePlaying"));
}

// The playing page's bar is the share of the track covered: the distance
// along the spline from the start over the start-to-finish-line distance.
TEST_F(FollowSceneFixture, TheProgressBarFillsWithTheDistanceCoveredAlongTheTrack) {
  Load();
  ASSERT_TRUE(sph::UiTester::Tap("PageMain"));
  engine.RunFrames(2, DT);
  const sph::Slider* bar = FollowUI::instance->panelPlaying->GetComponent<PagePlaying>()->slider.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_LT(bar->value(), 0.01f);

  FollowPlayer* p = FollowPlayer::instance.Get();
  const sph::SplineComputer* spline = FollowMap::instance->splineComputer.Get();
  const float start = static_cast<float>(FollowPlayer::CLIP_FROM) * spline->Length();
  const float line = spline->Project(FollowMap::instance->transform()->Find("FinishLine")->Position());
  ASSERT_GT(line, start);
  const float middle = (start + line) / 2;
  float last = bar->value();
  while (p->follower->distance() < middle) {
    engine.RunFrames(1, DT);
    ASSERT_GE(bar->value(), last) << "the bar never goes back";
    last = bar->value();
    ASSERT_TRUE(Shown("PagePlaying")) << "the ball must reach the middle";
  }
  EXPECT_NEAR(bar->value(), 0.5f, 0.01f);

  while (p->e_PLAYER_BALL_STATUS == Constants::PLAYER_BALL_STATUS::ROAD) {
    engine.RunFrames(1, DT);
    ASSERT_TRUE(Shown("PagePlaying")) << "the ball must reach the finish line";
  }
  engine.RunFrames(1, DT);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f) << "over the line the bar is full";
  EXPECT_TRUE(Shown("PagePlaying"));
}

// After a watched reward ad the finish page reads the tripled gold it pays.
TEST_F(FollowSceneFixture, TheFinishPageShowsTheGoldBeingPaidAfterAWatchedReward) {
  Load({{"GOLD", 5}});
  FollowGameManager::instance->GameFinish();
  const sph::Text* won = PageFinishOld::instance->winGoldTxt.Get();
  const int coins = FollowPlayer::SCORE_COIN_ARR[0];
  EXPECT_EQ(won->text, "+ " + std::to_string(coins));
  auto m = FinishGold(coins);
  m->SetInt(Constants::COMMON::REWARD_MULTIPLE, 3);
  EventManager::Emit(Constants::AD::CALLBACK_X3GOLD_SUCCESS_CLOSED_OLD, m);
  EXPECT_EQ(won->text, "+ " + std::to_string(3 * coins));
  EXPECT_EQ(sph::Prefs::GetInt("GOLD"), 5) << "paid once the count ends";
  Seconds(2.2);
  EXPECT_EQ(sph::Prefs::GetInt("GOLD"), 5 + 3 * coins);
  EXPECT_EQ(Scene(), "MainScene");
}

}  // namespace
