// The level-won extras of the second scene: the reward wheel's prize for each
// target, a tap during the sweep, and the wheel and the box paying once.
#include <glm/glm.hpp>

#include "SecondSceneFixture.h"
#include "core/PrefKeys.h"
#include "economy/Lottery.h"
#include "economy/PageRewardBox.h"
#include "platform/media/Animation.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "second/SecondRewards.h"
#include "second/SecondUIManager.h"

namespace {

using second_test::SecondSceneFixture;

// Each test starts on the level-won page with 1000 gold stored, so expected totals read as 1000
// plus the payout. The two raw pointers belong to the loaded scene and are fetched again for each
// test.
class SecondRewardsTest : public SecondSceneFixture {
 protected:
  void SetUp() override {
    Load({{std::string(PrefKeys::GOLD), 1000}});
    rewards = SecondRewards::Instance.Get();
    wheel = sph::UiTester::FindControl("PageLottery")->GetComponent<Lottery>();
    SecondUIManager::Instance->OpenWinUI();
    engine.RunFrames(1, DT);
  }
  int Gold() { return sph::Prefs::GetInt(PrefKeys::GOLD, 0); }
  // A target's first child is its highlight, so that child's own active flag tells whether the
  // target is lit.
  bool Highlighted(int k) { return wheel->targets[static_cast<size_t>(k)]->transform()->GetChild(0)->gameObject()->activeSelf(); }

  SecondRewards* rewards = nullptr;
  Lottery* wheel = nullptr;
};

TEST_F(SecondRewardsTest, ThePrizeIsTheTargetsMultipleOfTheFinishGold) {
  // A fixed finish gold keeps the prizes independent of the ball shown: a multiple of 5 pays 5 ×
  // 50 = 250.
  wheel->finishGold = [] { return 50; };
  wheel->ShowPanel(nullptr, nullptr);
  EXPECT_EQ(wheel->GetRewardGold(), 150);  // no target reached yet: 3 ×
  EXPECT_EQ(wheel->GetNoAdGold(), 50);
  EXPECT_EQ(wheel->continueTxt->text, " + 50");
  struct Case {
    const char* event;
    int index, prize;
  };
  // The first number in the event name is the multiple and the second the target's index, so
  // "rate_5_2" means 5 × on target 2.
  const Case cases[] = {{"rate_2_0", 0, 100}, {"rate_3_1", 1, 150}, {"rate_5_2", 2, 250}, {"rate_3_3", 3, 150}, {"rate_2_4", 4, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    wheel->ShowPanel(nullptr, nullptr);
    // Calling the animation's event by hand puts the arrow on a chosen target without waiting for
    // the sweep.
    wheel->arrow->GetComponent<LotteryAnimationEvent>()->__OnChangeLotteryRateNum(c.event);
    EXPECT_EQ(wheel->lotteryTxt->text, " + " + std::to_string(c.prize));
    EXPECT_EQ(wheel->GetRewardGold(), c.prize);
    wheel->PickupTap();
    EXPECT_TRUE(wheel->flag);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Highlighted(k), k == c.index);
    // No reward handler: the arrow stops and highlights all the same, with a toast.
    ASSERT_TRUE(sph::Toast::Current());
    EXPECT_EQ(sph::Toast::Current()->message, Lottery::NO_REWARD_HANDLER);
  }
}

TEST_F(SecondRewardsTest, ATapDuringTheSweepStopsTheArrowAndPaysThePrizeOnceASecondLater) {
  Show(4);  // ball 32: finish gold 500
  ASSERT_TRUE(sph::UiTester::Tap("PageLevelUp/btnLottery"));
  EXPECT_TRUE(Shown("PageLottery"));
  // The multiple is whatever target the arrow passed last, so the wait decides the result: at 0.6
  // seconds it is index 2, worth 5 ×.
  Seconds(0.6);  // past the third target
  ASSERT_TRUE(sph::UiTester::Tap("PageLottery/btnPickup"));
  const int multiple = wheel->selectedNum;
  EXPECT_EQ(wheel->selectedIndex, 2);
  EXPECT_EQ(multiple, 5);
  // Taken right after the tap and compared once the prize is paid, to show that the arrow stays
  // where it stopped.
  const glm::vec3 stopped = wheel->arrow->transform()->LocalPosition();
  EXPECT_FALSE(wheel->arrow->GetComponent<sph::Animation>()->isPlaying());
  // 0.9 seconds falls just short of the one-second delay and the next 0.2 passes it, so the gold
  // goes from 1000 to 3500 between the two checks.
  Seconds(0.9);
  EXPECT_EQ(Gold(), 1000);
  Seconds(0.2);
  EXPECT_EQ(Gold(), 1000 + 5 * 500);
  EXPECT_EQ(wheel->arrow->transform()->LocalPosition(), stopped);
  EXPECT_FALSE(Shown("PageLottery"));
  EXPECT_FALSE(Shown("PageLevelUp/btnLottery"));
  EXPECT_FALSE(Shown("PageLevelUp/btnRewardBox"));
  // Neither the wheel's plain choice nor the box pays again.
  wheel->ContinueTap();
  // Called directly because the button is hidden by now; this tests that the payout itself is
  // refused, not just that the button is gone.
  rewards->OpenBox();
  EXPECT_EQ(Gold(), 1000 + 5 * 500);
}

TEST_F(SecondRewardsTest, TheWheelsPlainChoicePaysTheFinishGoldOnce) {
  ASSERT_TRUE(sph::UiTester::Tap("PageLevelUp/btnLottery"));
  ASSERT_TRUE(sph::UiTester::Tap("PageLottery/btnContinue"));
  EXPECT_EQ(Gold(), 1100);
  EXPECT_FALSE(Shown("PageLottery"));
  // The wheel must stay closed even when asked for directly, since the plain choice has used up
  // the reward.
  rewards->OpenLottery();
  EXPECT_FALSE(Shown("PageLottery"));
  EXPECT_EQ(Gold(), 1100);
}

TEST_F(SecondRewardsTest, TheBoxShakesOpenPaysOnceAndClosesTwoSecondsLater) {
  Show(2);  // ball 8: finish gold 300
  ASSERT_TRUE(sph::UiTester::Tap("PageLevelUp/btnRewardBox"));
  ASSERT_TRUE(Shown("PageRewardBox"));
  // The rotation before the tap, compared near the end of the wait to show that the box has been
  // turning.
  const glm::quat turn0 = sph::UiTester::FindControl("PageRewardBox/bg")->transform()->LocalRotation();
  ASSERT_TRUE(sph::UiTester::Tap("PageRewardBox/btnReward"));
  // The gold is added at the tap, 1000 + 300, and not when the page closes.
  EXPECT_EQ(Gold(), 1300);
  EXPECT_FALSE(Shown("PageRewardBox/btnReward"));
  EXPECT_FALSE(Shown("PageRewardBox/btnNext"));
  EXPECT_TRUE(Shown("PageRewardBox/rewardBoxRate"));
  Seconds(1.9);
  EXPECT_TRUE(Shown("PageRewardBox"));
  EXPECT_NE(sph::UiTester::FindControl("PageRewardBox/bg")->transform()->LocalRotation(), turn0);
  Seconds(0.2);
  EXPECT_FALSE(Shown("PageRewardBox"));
  // Asks for the object's own flag because Shown would be false for anything on a closed page. The
  // closed page must be back in its unopened look, with the rate part off and the show part on.
  EXPECT_FALSE(sph::UiTester::FindControl("PageRewardBox/rewardBoxRate")->activeSelf());
  EXPECT_TRUE(sph::UiTester::FindControl("PageRewardBox/rewardBoxShow")->activeSelf());
  rewards->OpenBox();
  EXPECT_EQ(Gold(), 1300);
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x 10 and one starting at x 10 give false.
bool Overlap(const sph::Rect& a, const sph::Rect& b) {
  return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}
// Half a unit of slack on each side absorbs layout rounding: with b starting at x 100, an a
// starting at 99.6 is inside and one at 99.4 is not.
bool Inside(const sph::Rect& a, const sph::Rect& b) {
  return a.x >= b.x - 0.5f && a.y >= b.y - 0.5f && a.max().x <= b.max().x + 0.5f && a.max().y <= b.max().y + 0.5f;
}
sph::Rect ScreenRect(const char* path) { return sph::RectTransformOf(sph::UiTester::FindControl(path))->ScreenRect(); }

TEST_F(SecondRewardsTest, TheBoxOfferReadsBesideItsIconAndItsPageHasAPanelOfItsOwn) {
  // Rectangles are read without a frame being run, so the layout is brought up to date first, and
  // again after the tap opens another page.
  sph::EventSystem::For(engine).UpdateLayout();
  EXPECT_FALSE(Overlap(ScreenRect("btnRewardBox/Text"), ScreenRect("btnRewardBox/icon")));
  EXPECT_TRUE(Inside(ScreenRect("btnRewardBox/icon"), ScreenRect("PageLevelUp/btnRewardBox")));

  ASSERT_TRUE(sph::UiTester::Tap("PageLevelUp/btnRewardBox"));
  sph::EventSystem::For(engine).UpdateLayout();
  sph::GameObject* panel = sph::UiTester::FindControl("PageRewardBox/panel");
  ASSERT_TRUE(panel && panel->activeInHierarchy() && panel->GetComponent<sph::Image>());
  EXPECT_EQ(panel->transform()->GetSiblingIndex(), 0) << "drawn under everything else on the page";
  const sph::Rect body = sph::RectTransformOf(panel)->ScreenRect();
  // The panel is among its own siblings and trivially passes; hidden parts are skipped because
  // they take no room on the page.
  for (sph::Transform* part : panel->transform()->Parent()->Children())
    if (part->gameObject()->activeSelf())
      EXPECT_TRUE(Inside(sph::RectTransformOf(part->gameObject())->ScreenRect(), body)) << part->gameObject()->Path();
}

}  // namespace
