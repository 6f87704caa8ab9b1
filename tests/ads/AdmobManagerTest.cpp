// The runner policy's ad client: the interstitial's dismissed handler that
// runs twice, the rewarded outcome settled on resume while the reward flag is
// still readable, and the once-only banner.
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdUnits.h"

namespace {

using adstest::AdsFixture;
using sph::AdBehaviour;
using sph::AdFormat;

struct AdmobManagerTest : AdsFixture {
  AdmobManagerTest() {
    client = Make<AdmobManager>("Ads");
    Frame();
  }
  AdmobManager* client = nullptr;
};

TEST_F(AdmobManagerTest, TheClientAndThePolicySurviveSceneLoadsAndLaterCopiesDestroyThemselves) {
  engine->RegisterScene("Next", [](sph::Engine&) {});
  GameAd* policy = Make<GameAd>("GameAd");
  Frame();
  Make<AdmobManager>("Ads copy");
  Make<GameAd>("GameAd copy");
  Frame();
  engine->LoadSceneNow("Next");
  EXPECT_EQ(AdmobManager::instance.Get(), client);
  EXPECT_EQ(GameAd::instance.Get(), policy);
  EXPECT_EQ(engine->FindObjectsOfType<AdmobManager>().size(), 1u);
  EXPECT_EQ(engine->FindObjectsOfType<GameAd>().size(), 1u);
}

TEST_F(AdmobManagerTest, TheClientAlwaysRequestsTheNetworksTestUnits) {
  const AdUnits units = AdUnits::Load();
  EXPECT_EQ(client->bannerId, units.Test(AdFormat::BANNER));
  EXPECT_EQ(client->guideInterstitialId, units.Test(AdFormat::INTERSTITIAL));
  EXPECT_EQ(client->revivalRewardedInterstitialId, units.Test(AdFormat::REWARDED_INTERSTITIAL));
  EXPECT_EQ(client->noStartRewardedId, units.Test(AdFormat::REWARDED));
}

TEST_F(AdmobManagerTest, TheInterstitialDismissedHandlerRunsOnTheCloseAndAgainOnTheResume) {
  client->LoadInterstitial();
  ASSERT_TRUE(RunUntil([&] { return client->isInterstitialLoaded(); }, 2.0));
  client->LoadInterstitial();
  EXPECT_EQ(EventTimes(AdFormat::INTERSTITIAL, "load").size(), 1u) << "a held ad is not loaded again";

  int dismissed = 0;
  int shown = 0;
  client->ShowInterstitial([&] { ++shown; }, nullptr, [&] { ++dismissed; });
  ASSERT_TRUE(RunUntil([&] { return shown == 1; }, 2.0));
  EXPECT_TRUE(client->isInterstitialAdFinished) << "opened during this show";
  ASSERT_TRUE(RunUntil([&] { return !AdOnScreen() && !engine->IsApplicationPaused(); }, 10.0));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(dismissed, 2);
  EXPECT_FALSE(client->interstitialDismissedHandler);
  EXPECT_FALSE(client->isInterstitialAdFinished);
  EXPECT_EQ(AppOpenAdManager::Instance().lastShowTime, clock->UnixTicks());
  PauseApp();
  ResumeApp();
  EXPECT_EQ(dismissed, 2);

  client->LoadInterstitial();
  EXPECT_EQ(EventTimes(AdFormat::INTERSTITIAL, "load").size(), 2u) << "closing cleaned the slot";
}

TEST_F(AdmobManagerTest, TheRewardedDismissedHandlerReadsTheRewardFlagOnTheResume) {
  for (const adstest::WatchCase& c : adstest::WATCH_CASES) {
    Watch(c.watch);
    client->LoadRewardAd();
    ASSERT_TRUE(RunUntil([&] { return client->IsRewardAdLoaded(); }, 2.0));
    std::vector<bool> seen;
    int rewards = 0;
    client->ShowRewardedAd(nullptr, nullptr, [&] { seen.push_back(client->isRewardAdFinished); }, [&] { ++rewards; });
    EXPECT_FALSE(client->isLoadingReward) << "a new load may start while it plays";
    ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }, 10.0));
    EXPECT_EQ(seen, std::vector<bool>{c.earned});
    EXPECT_EQ(rewards, c.earned ? 1 : 0);
    EXPECT_FALSE(client->isRewardAdFinished) << "cleared after the handler";
    EXPECT_EQ(AppOpenAdManager::Instance().lastShowTime, clock->UnixTicks());
  }
}

TEST_F(AdmobManagerTest, AResumeWithoutHandlersClearsTheFinishedFlagsAndRestartsTheClock) {
  client->isRewardAdFinished = client->isInterstitialAdFinished = client->isGuideInterstitialAdFinished = true;
  GameManager::isAdfinishCallBack = true;
  sph::Time::SetTimeScale(0.0f);
  const auto stamp = AppOpenAdManager::Instance().lastShowTime;
  PauseApp();
  ResumeApp();
  EXPECT_FALSE(client->isRewardAdFinished || client->isInterstitialAdFinished ||
               client->isGuideInterstitialAdFinished);
  EXPECT_FALSE(GameManager::isAdfinishCallBack);
  EXPECT_EQ(sph::Time::timeScale(), 1.0f);
  EXPECT_EQ(AppOpenAdManager::Instance().lastShowTime, stamp) << "nothing settled, nothing stamped";
}

TEST_F(AdmobManagerTest, ABannerWhoseFirstLoadFailsIsNeverCreatedAgain) {
  AdBehaviour never;
  never.fill = AdBehaviour::Fill::NEVER;
  sph::AdNetwork::Configure(AdFormat::BANNER, never);
  sph::LogCapture log;
  client->LoadBanner();
  Run(2.0);
  EXPECT_FALSE(client->isBannerLoaded);
  EXPECT_TRUE(log.Contains("----BannerView_OnAdFailedToLoad---"));
  sph::AdNetwork::Configure(AdFormat::BANNER, AdBehaviour{});
  client->LoadBanner();
  Run(2.0);
  EXPECT_FALSE(client->isBannerLoaded);
  EXPECT_EQ(EventTimes(AdFormat::BANNER, "load").size(), 1u);
}

}  // namespace
