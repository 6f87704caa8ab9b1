// The follow controller's flows that need no ad: the finish page's plain
// next, the retry from the fail dialog, a finish message without gold, and
// the loading pages that wait for an ad that never comes.
#include "FollowSceneFixture.h"

#include "follow/PageFinishOld.h"
#include "platform/Network.h"
#include "platform/ui/Button.h"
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

}  // namespace
