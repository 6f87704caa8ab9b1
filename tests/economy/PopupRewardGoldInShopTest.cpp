// The shop's small reward popup pays through the runner's ad policy.
#include <string>

#include "ads/AdmobManager.h"
#include "ads/GameAd.h"
#include "core/PrefKeys.h"
#include "economy/PopupRewardGoldInShop.h"
#include "platform/ui/Toast.h"
#include "tests/ads/AdsFixture.h"

namespace {

// Drives the reward popup through a complete ad: load, press, ad on screen, ad gone, payment,
// closing. The fixture builds the ad client and the policy before the popup, then runs a frame so
// that they have started. Gold is read from the stored settings, so the tests see what was really
// paid.
struct RewardPopupTest : adstest::AdsFixture {
  AdmobManager* client = nullptr;
  GameAd* policy = nullptr;
  sph::GameObject* page = nullptr;
  PopupRewardGoldInShop* popup = nullptr;

  RewardPopupTest() {
    ReadyAnalytics();
    client = Make<AdmobManager>("AdmobManager");
    policy = Make<GameAd>("GameAd");
    page = sph::CreateObject("PopupRewardInShopPanel");
    popup = page->AddComponent<PopupRewardGoldInShop>();
    Frame();
  }
  void LoadReward() {
    client->LoadRewardAd();
    ASSERT_TRUE(RunUntil([&] { return policy->RewardAdIsReady(); }, 3.0));
  }
  int Gold() const { return sph::Prefs::GetInt(PrefKeys::GOLD, 0); }
  static std::string LastToast() {
    const auto shown = sph::Toast::Shown();
    return shown.empty() ? std::string() : shown.back().message;
  }
};

TEST_F(RewardPopupTest, AWatchedAdPaysOneHundredOnceThenThePopupCloses) {
  for (const auto& c : adstest::WATCH_CASES) {
    SCOPED_TRACE(c.earned);
    // An earlier case that paid has closed the page, so it is shown again.
    page->SetActive(true);
    Watch(c.watch);
    LoadReward();
    clock->SetUnixSeconds(policy->lastRewardAdTimeStamp + 3);  // past the gold reward's cap
    const int before = Gold();
    popup->RewardGoldBtn();
    ASSERT_TRUE(RunUntil([&] { return AdOnScreen(); }, 2.0));
    ASSERT_TRUE(RunUntil([&] { return !AdOnScreen(); }, 10.0));
    Run(0.2);
    EXPECT_EQ(Gold(), before + (c.earned ? 100 : 0));
    // Together with the 0.2 s above this passes the 2.2 s closing delay; reading the gold again
    // rules out a second payment.
    Run(2.5);
    EXPECT_EQ(page->activeSelf(), !c.earned) << "closed 2.2 s after a payment";
    EXPECT_EQ(Gold(), before + (c.earned ? 100 : 0));
  }
}

// No reward ad is loaded here, so the press can only toast.
TEST_F(RewardPopupTest, TooSoonOrNotReadyOnlySaysWait) {
  popup->RewardGoldBtn();
  EXPECT_EQ(LastToast(), "Ads not ready! Wait a few seconds.");
  EXPECT_FALSE(AdOnScreen());
  popup->ClosedBtn();
  EXPECT_FALSE(page->activeSelf());
}

}  // namespace
