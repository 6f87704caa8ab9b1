// The second scene's shop page: the runner shop's keys and unlock run, its
// own reward button and close button, and no redraw at a second opening.
#include <string>

#include "SecondSceneFixture.h"
#include "core/PrefKeys.h"
#include "economy/PageShop.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "screens/UIManager.h"

namespace {

using second_test::SecondSceneFixture;

class SecondShopTest : public SecondSceneFixture {
 protected:
  void SetUp() override {
    Load({{std::string(PrefKeys::GOLD), 5000}});
    ASSERT_TRUE(sph::UiTester::Tap("PageHome/btnShop"));
    shop = sph::UiTester::FindControl("PageShop")->GetComponent<PageShop>();
  }
  static std::string Look(Shop& s, int tab, int item) {
    return s.pages[static_cast<size_t>(tab - 1)].items[static_cast<size_t>(item)]->GetComponent<sph::Image>()->sprite;
  }
  PageShop* shop = nullptr;
};

TEST_F(SecondShopTest, ARoadUnlockedHereIsOwnedInTheRunnersShopAndTheOtherWayRound) {
  EXPECT_TRUE(Shown("PageShop/Tab1"));
  ASSERT_TRUE(sph::UiTester::Tap("PageShop/Tab1/UnlockBtn"));
  EXPECT_TRUE(shop->isRandoming);
  // Closing during the run only asks to wait.
  ASSERT_TRUE(sph::UiTester::Tap("PageShop/closeBtn"));
  EXPECT_TRUE(Shown("PageShop"));
  ASSERT_TRUE(sph::Toast::Current());
  EXPECT_EQ(sph::Toast::Current()->message, PageShop::RANDOMING_TOAST);
  Seconds(6.0);
  EXPECT_FALSE(shop->isRandoming);
  EXPECT_EQ(sph::Prefs::GetString(PrefKeys::ShopKey(1)), "0,5");
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::GOLD, 0), 2500);
  EXPECT_EQ(Look(*shop, 1, 5), shop->shopOnImg);
  // The runner stores its scene style as owned in the same key.
  sph::Prefs::SetString(PrefKeys::ShopKey(2), "0,1");

  sph::Prefs::SetInt(PrefKeys::LEVEL, 2);
  engine.LoadSceneNow("MainScene");
  engine.RunFrames(3, DT);
  ASSERT_TRUE(UIManager::Instance && UIManager::Instance->ShopPanel);
  UIManager::Instance->SwitchShopBtn();
  Shop& runner = *UIManager::Instance->ShopPanel->GetComponent<Shop>();
  EXPECT_EQ(Look(runner, 1, 5), runner.shopOnImg);
  runner.TabTap(1);
  EXPECT_EQ(Look(runner, 2, 1), runner.shopOnImg);
}

TEST_F(SecondShopTest, TheRewardButtonsAreNotShownAndTheRewardDialogPaysNothing) {
  // A rewarded-ad offer has no place in a mode without ads.
  EXPECT_FALSE(Shown("PageShop/Tab1/RewardBtn"));
  ASSERT_TRUE(sph::UiTester::Tap("PageShop/TabBtn1"));
  EXPECT_FALSE(Shown("PageShop/Tab2/RewardBtn"));
  shop->RewardAdBtn();
  EXPECT_TRUE(Shown("PanelDialog"));
  EXPECT_EQ(sph::UiTester::FindControl("PanelDialog/content")->GetComponent<sph::Text>()->text, PageShop::REWARD_TEXT);
  EXPECT_TRUE(Shown("PanelDialog/yesBtn"));
  EXPECT_FALSE(Shown("PanelDialog/noBtn"));
  EXPECT_TRUE(Shown("PanelDialog/canCloseBtn"));
  ASSERT_TRUE(sph::UiTester::Tap("PanelDialog/yesBtn"));
  EXPECT_FALSE(Shown("PanelDialog"));
  EXPECT_TRUE(log.Contains(PageShop::REWARD_YES_LOG));
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::GOLD, 0), 5000);
}

TEST_F(SecondShopTest, ASecondOpeningShowsThePageAsItWasLeft) {
  ASSERT_TRUE(sph::UiTester::Tap("PageShop/TabBtn1"));
  EXPECT_TRUE(Shown("PageShop/Tab2"));
  ASSERT_TRUE(sph::UiTester::Tap("PageShop/Tab2/Item1"));  // locked: a toast at the default place
  ASSERT_TRUE(sph::Toast::Current());
  EXPECT_EQ(sph::Toast::Current()->message, "Tap random unlock button");
  EXPECT_EQ(sph::Toast::Current()->position, sph::ToastPosition::BOTTOM);
  ASSERT_TRUE(sph::UiTester::Tap("PageShop/closeBtn"));
  EXPECT_FALSE(Shown("PageShop"));
  ASSERT_TRUE(sph::UiTester::Tap("PageHome/btnShop"));
  EXPECT_TRUE(Shown("PageShop/Tab2"));
  EXPECT_FALSE(Shown("PageShop/Tab1"));
}

}  // namespace
