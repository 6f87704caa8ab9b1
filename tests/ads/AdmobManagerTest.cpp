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

// Drives AdmobManager through load, show, close and resume against the simulated network. The
// constructor makes the client and steps one frame, so each test starts with a client that has
// already run. A load or show only begins something: frames must be stepped before its result
// arrives. Show calls leave their handlers in fields of the client, and a return of the app to the
// front can run what is still there, which is why the tests pause and resume again after an ad is
// settled. The app open manager's lastShowTime and the game manager's callback flag are static
// state touched on that same path.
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
  // The copies need a frame to find the first instance and remove themselves, before the scene
  // load has its own effect on objects.
  Frame();
  engine->LoadSceneNow("Next");
  EXPECT_EQ(AdmobManager::instance.Get(), client);
  EXPECT_EQ(GameAd::instance.Get(), policy);
  EXPECT_EQ(engine->FindObjectsOfType<AdmobManager>().size(), 1u);
  EXPECT_EQ(engine->FindObjectsOfType<GameAd>().size(), 1u);
}

// The fixture sets Constants::MODE to PROD, and the client still holds test ids. They go by
// format, so the guide interstitial shares the plain interstitial's unit.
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
  // Both conditions matter: the ad leaves the screen first, and the second run of the handler
  // comes only with the resume.
  ASSERT_TRUE(RunUntil([&] { return !AdOnScreen() && !engine->IsApplicationPaused(); }, 10.0));
  EXPECT_EQ(shown, 1);
  // One run from the close and one from the resume, so whatever a caller does on dismissal must
  // bear being done twice.
  EXPECT_EQ(dismissed, 2);
  EXPECT_FALSE(client->interstitialDismissedHandler);
  EXPECT_FALSE(client->isInterstitialAdFinished);
  // RunUntil tests its condition before stepping another frame, so the clock still stands at the
  // frame that settled the ad and the stamps can be compared exactly.
  EXPECT_EQ(AppOpenAdManager::Instance().lastShowTime, clock->UnixTicks());
  PauseApp();
  ResumeApp();
  EXPECT_EQ(dismissed, 2);

  // The request is logged inside the call, so no frames are needed before counting it.
  client->LoadInterstitial();
  EXPECT_EQ(EventTimes(AdFormat::INTERSTITIAL, "load").size(), 2u) << "closing cleaned the slot";
}

TEST_F(AdmobManagerTest, TheRewardedDismissedHandlerReadsTheRewardFlagOnTheResume) {
  for (const adstest::WatchCase& c : adstest::WATCH_CASES) {
    Watch(c.watch);
    client->LoadRewardAd();
    ASSERT_TRUE(RunUntil([&] { return client->IsRewardAdLoaded(); }, 2.0));
    // The flag is recorded from inside the handler because the client clears it right afterwards;
    // reading it after the wait would give false for both cases.
    std::vector<bool> seen;
    int rewards = 0;
    client->ShowRewardedAd(nullptr, nullptr, [&] { seen.push_back(client->isRewardAdFinished); }, [&] { ++rewards; });
    EXPECT_FALSE(client->isLoadingReward) << "a new load may start while it plays";
    ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }, 10.0));
    // Comparing the whole list also checks the count: a full watch gives {true} and an early exit
    // {false}, with one call each, unlike the interstitial's two.
    EXPECT_EQ(seen, std::vector<bool>{c.earned});
    EXPECT_EQ(rewards, c.earned ? 1 : 0);
    EXPECT_FALSE(client->isRewardAdFinished) << "cleared after the handler";
    EXPECT_EQ(AppOpenAdManager::Instance().lastShowTime, clock->UnixTicks());
  }
}

TEST_F(AdmobManagerTest, AResumeWithoutHandlersClearsTheFinishedFlagsAndRestartsTheClock) {
  client->isRewardAdFinished = client->isInterstitialAdFinished = client->isGuideInterstitialAdFinished = true;
  GameManager::isAdfinishCallBack = true;
  // Stands in for a game clock stopped by an ad flow; the resume has to set it back to 1 even with
  // no handler to call.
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

// How a show fails: the network refuses the loaded ad, or there is no loaded
// ad to show at all.
struct FailedShowCase {
  const char* label;
  // Also decides whether the test loads an ad first: a refusal needs a loaded ad, while the other
  // case shows from an empty slot.
  bool networkRefuses;
};
constexpr FailedShowCase FAILED_SHOWS[] = {{"the network fails to show it", true},
                                           {"no loaded ad to show", false}};

// A failed interstitial never leaves the app: it answers its show error once,
// and nothing of it is left for a later return to the app to run (that return
// would otherwise pass for this ad's close and overwrite whatever flow is open).
TEST_F(AdmobManagerTest, AFailedInterstitialShowAnswersItsErrorOnceAndLeavesNothingArmed) {
  // All four combinations run on one client, so a handler or flag left over from one would disturb
  // the next.
  for (const bool guide : {false, true})
    for (const FailedShowCase& c : FAILED_SHOWS) {
      SCOPED_TRACE(std::string(guide ? "guide, " : "interstitial, ") + c.label);
      AdBehaviour b;
      b.showError = c.networkRefuses;
      // Applies to every format. When showError is false this puts the default behaviour back
      // after the refusing case.
      sph::AdNetwork::Configure(b);
      if (c.networkRefuses) {
        guide ? client->LoadGuideInterstitialAd() : client->LoadInterstitial();
        ASSERT_TRUE(RunUntil([&] { return guide ? client->IsGuideInterstitialLoaded() : client->isInterstitialLoaded(); },
                             2.0));
      }
      int shown = 0, errors = 0, dismissed = 0;
      auto show = [&] { ++shown; };
      auto error = [&] { ++errors; };
      auto dismiss = [&] { ++dismissed; };
      guide ? client->ShowGuideInterstitial(show, error, dismiss) : client->ShowInterstitial(show, error, dismiss);
      // Sixty frames leave time for a late or repeated error to arrive before the count is
      // checked.
      Run(1.0);
      EXPECT_FALSE(AdOnScreen());
      EXPECT_EQ(errors, 1);
      EXPECT_FALSE(guide ? client->GuideInterstitialDismissedHandler : client->interstitialDismissedHandler);
      EXPECT_FALSE(guide ? client->GuideInterstitialShowErrorHandler : client->interstitialShowErrorHandler);
      PauseApp();
      ResumeApp();
      EXPECT_EQ(dismissed, 0) << "a later return to the app is not this ad's close";
      EXPECT_EQ(errors, 1);
      EXPECT_EQ(shown, 0);
      EXPECT_FALSE(guide ? client->isLoadingGuideInterst : client->isLoadingInterst) << "a new load may start";
    }
}

// The rewarded slots alike: the show error, then the dismissed handler once
// without the reward, at once rather than at some later resume.
TEST_F(AdmobManagerTest, AFailedRewardedShowIsSettledOnceWithoutTheReward) {
  for (const bool noStart : {false, true})
    for (const FailedShowCase& c : FAILED_SHOWS) {
      SCOPED_TRACE(std::string(noStart ? "no-start, " : "rewarded, ") + c.label);
      AdBehaviour b;
      b.showError = c.networkRefuses;
      sph::AdNetwork::Configure(b);
      if (c.networkRefuses) {
        noStart ? client->LoadNoStartRewardedAd() : client->LoadRewardAd();
        ASSERT_TRUE(RunUntil([&] { return noStart ? client->noStartRewardedAdIsReady() : client->IsRewardAdLoaded(); },
                             2.0));
      }
      // Both handlers write to one list, so the order, error before dismissed, is checked along
      // with the number of calls.
      std::vector<std::string> calls;
      auto error = [&] { calls.push_back("error"); };
      auto dismiss = [&] {
        calls.push_back(std::string("dismissed ") +
                        ((noStart ? client->isNoStartRewardAdFinished : client->isRewardAdFinished) ? "earned" : "not earned"));
      };
      // No reward handler is passed; the outcome is visible only through the finished flag that
      // the dismissed handler reads.
      noStart ? client->ShowNoStartRewardedAd(nullptr, error, dismiss, nullptr)
              : client->ShowRewardedAd(nullptr, error, dismiss, nullptr);
      Run(1.0);
      EXPECT_FALSE(AdOnScreen());
      EXPECT_EQ(calls, (std::vector<std::string>{"error", "dismissed not earned"}));
      EXPECT_FALSE(noStart ? client->noStartRewardedAdDismissedHandler : client->rewardedAdDismissedHandler);
      PauseApp();
      ResumeApp();
      EXPECT_EQ(calls.size(), 2u) << "settled once";
    }
}

TEST_F(AdmobManagerTest, ABannerWhoseFirstLoadFailsIsNeverCreatedAgain) {
  AdBehaviour never;
  never.fill = AdBehaviour::Fill::NEVER;
  // Only the banner format is denied an ad; the other formats keep their default behaviour.
  sph::AdNetwork::Configure(AdFormat::BANNER, never);
  sph::LogCapture log;
  client->LoadBanner();
  Run(2.0);
  EXPECT_FALSE(client->isBannerLoaded);
  EXPECT_TRUE(log.Contains("----BannerView_OnAdFailedToLoad---"));
  // Ads are available again from here, so a banner that still does not load is down to the client,
  // which makes no second request: the log keeps the single load from the first call.
  sph::AdNetwork::Configure(AdFormat::BANNER, AdBehaviour{});
  client->LoadBanner();
  Run(2.0);
  EXPECT_FALSE(client->isBannerLoaded);
  EXPECT_EQ(EventTimes(AdFormat::BANNER, "load").size(), 1u);
}

}  // namespace
