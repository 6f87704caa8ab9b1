// The runner's ad policy over AdmobManager: the reload timer's intervals,
// the frequency caps at exactly their limit on a moved wall clock, the
// interstitial flows that stop and restart the game clock, and ads
// switched off.
#include <algorithm>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "core/TimeUtil.h"
#include "platform/ui/Toast.h"
#include "screens/PopupApplicationQuit.h"

namespace {

using adstest::AdsFixture;
using sph::AdBehaviour;
using sph::AdFormat;
using S = Constants::E_GAMESTATUS;

// Exercises GameAd, which decides when AdmobManager may load or show, and checks what the game
// sees of it: statuses, callbacks, reports, toasts and the time scale. The constructor readies
// analytics and adds both components, but no frame runs until Begin, so a test can still configure
// the network or close ads before Start. Two clocks are at work: reload beats and ad playback need
// stepped frames, while the frequency caps compare whole wall clock seconds with stamps kept by
// the policy, so tests set the clock relative to those stamps.
struct GameAdTest : AdsFixture {
  GameAdTest() {
    ReadyAnalytics();
    client = Make<AdmobManager>("AdmobManager");
    policy = Make<GameAd>("GameAd");
  }
  void Begin(bool closed = false) {
    // Must be set before the frame below, because Start acts on it: when true, the SDK is never
    // initialised.
    policy->isClosed = closed;
    Frame();  // Start: stamps, caps, SDK
  }
  void LoadReward() {
    client->LoadRewardAd();
    ASSERT_TRUE(RunUntil([&] { return client->IsRewardAdLoaded(); }, 2.0));
  }
  void LoadInterstitial() {
    client->LoadInterstitial();
    ASSERT_TRUE(RunUntil([&] { return client->isInterstitialLoaded(); }, 2.0));
  }
  std::string LastToast() const {
    const auto shown = sph::Toast::Shown();
    return shown.empty() ? std::string() : shown.back().message;
  }
  static size_t CountOf(const std::vector<std::string>& v, const std::string& x) {
    return static_cast<size_t>(std::count(v.begin(), v.end(), x));
  }

  AdmobManager* client = nullptr;
  GameAd* policy = nullptr;
  std::vector<S> statuses;
  // The callback appends to the fixture's own list, so a test that records more than one flow has
  // to clear statuses in between.
  GameAd::StatusAction Record() {
    return [this](S s) { statuses.push_back(s); };
  }
};

TEST_F(GameAdTest, ReloadsAreTriedAfterOneToNineSecondsThenFiveToNineOverAndOver) {
  // With no fill the slots stay empty and each beat asks again; a held ad would not be requested a
  // second time. The short latency ends each failure well before the next beat.
  NoFill(0.1);
  Begin();
  EXPECT_EQ(policy->minShowAdSec, 3);
  EXPECT_EQ(policy->minRewardAdRetrySec, 3);
  EXPECT_EQ(policy->minSHowAdGameFail, 10);
  // The waits are 1 to 9 (45 s), 5 to 9 (35 s) and one more 5, which makes 85 s and 15 loads. The
  // extra half second lets the last one land.
  Run(1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 5 + 6 + 7 + 8 + 9 + 5 + 0.5);
  const std::vector<double> loads = EventTimes(AdFormat::INTERSTITIAL, "load");
  EXPECT_EQ(EventTimes(AdFormat::REWARDED, "load").size(), loads.size()) << "both slots on the same beat";
  // Starts at 2 because the first wait, 1 s, runs from the start to loads[0] and is checked on its
  // own. The tolerance of 0.05 s is three frames.
  const std::vector<double> gaps = {2, 3, 4, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 5};
  ASSERT_EQ(loads.size(), gaps.size() + 1);
  EXPECT_NEAR(loads[0], 1.0, 0.05);
  for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(loads[i + 1] - loads[i], gaps[i], 0.05) << i;
}

TEST_F(GameAdTest, AfterAMinuteWithoutNetworkTheFirstFrameWithOneReloadsAndTheBeatGoesOn) {
  NoFill(0.1);
  Begin();
  // The loads come at about 1, 3 and 6 s, so the wait now running is the one of 4 s.
  ASSERT_TRUE(RunUntil([] { return EventTimes(AdFormat::INTERSTITIAL, "load").size() == 3; }, 10.0));
  sph::Network::SetReachable(false);
  Run(60.0);
  EXPECT_EQ(EventTimes(AdFormat::INTERSTITIAL, "load").size(), 3u);
  sph::Network::SetReachable(true);
  Frame();
  const std::vector<double> loads = EventTimes(AdFormat::INTERSTITIAL, "load");
  ASSERT_EQ(loads.size(), 4u);
  EXPECT_NEAR(loads[3], sph::Time::time(), 1e-6);
  ASSERT_TRUE(RunUntil([] { return EventTimes(AdFormat::INTERSTITIAL, "load").size() == 5; }, 10.0));
  // The late load used up the 4 s wait, so the next is 5 s, counted from that load. The beats
  // missed while offline are not made up.
  EXPECT_NEAR(EventTimes(AdFormat::INTERSTITIAL, "load")[4] - loads[3], 5.0, 0.05);
}

TEST_F(GameAdTest, AdsSwitchedOffNeverStartTheSdkNorLoadAndEveryFlowOnlyToasts) {
  Begin(/*closed=*/true);
  // Long enough for the beats at 1, 3, 6 and 10 s, had the timer been running.
  Run(12.0);
  EXPECT_FALSE(sph::AdNetwork::IsInitialized());
  EXPECT_TRUE(sph::AdNetwork::LoggedEvents().empty());
  bool called = false;
  policy->OnRetryReward(Record(), [&] { called = true; });
  policy->OnGoldReward([&] { called = true; }, [&] { called = true; });
  policy->ShowInterstitial([&] { called = true; }, [&] { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(LastToast(), "Ads is closed.please open ads");
  EXPECT_EQ(sph::Toast::Shown().back().position, sph::ToastPosition::MIDDLE);
}

// The single app open load serves as the sign that initialisation ran once.
TEST_F(GameAdTest, StartInitialisesTheClientOnce) {
  Begin();
  ASSERT_TRUE(RunUntil([&] { return policy->IsInitDone(); }, 2.0));
  EXPECT_EQ(EventTimes(AdFormat::APP_OPEN, "load").size(), 1u);
}

TEST_F(GameAdTest, TheRetryCapHoldsBelowThreeSecondsAndTheOutcomeFollowsTheReward) {
  struct Case {
    AdBehaviour::Watch watch;
    std::vector<S> statuses;
    bool callback;
    std::vector<std::string> reports;
  } cases[] = {
      {AdBehaviour::Watch::FULL,
       {S::DEAD_AD_TO_FREQUENTLY, S::DEAD_AD_SHOWING},
       true,
       {"ad_reward_retry_show", "ad_reward_retry_show_receive", "ad_reward_retry_show_close"}},
      {AdBehaviour::Watch::EARLY,
       {S::DEAD_AD_TO_FREQUENTLY, S::DEAD_AD_SHOWING, S::DEAD_AD_CLOSED},
       false,
       {"ad_reward_retry_show", "ad_reward_retry_show_close"}},
  };
  Begin();
  for (const Case& c : cases) {
    Watch(c.watch);
    LoadReward();
    statuses.clear();
    // Cleared so that the reports can be compared as a whole list, which also shows that the
    // refused try reports nothing.
    sph::AnalyticsSdk::ClearLoggedEvents();
    bool called = false;
    const int64_t stamp = policy->lastRewardAdRetryTimeStamp;
    // Two seconds since the stamp is below the cap of 3, so this try only adds
    // DEAD_AD_TO_FREQUENTLY, the first status in both expected lists.
    clock->SetUnixSeconds(stamp + 2);
    policy->OnRetryReward(Record(), [&] { called = true; });
    EXPECT_FALSE(AdOnScreen());
    clock->SetUnixSeconds(stamp + 3);  // exactly the cap: allowed
    policy->OnRetryReward(Record(), [&] { called = true; });
    EXPECT_EQ(policy->lastRewardAdRetryTimeStamp, stamp + 3);
    ASSERT_TRUE(RunUntil([&] { return AdOnScreen(); }, 2.0));
    ASSERT_TRUE(RunUntil([&] { return !AdOnScreen() && !engine->IsApplicationPaused(); }, 10.0));
    // An earned reward is told through the callback and an early exit through DEAD_AD_CLOSED; a
    // flow never gives both.
    EXPECT_EQ(statuses, c.statuses);
    EXPECT_EQ(called, c.callback);
    EXPECT_EQ(Reports(), c.reports);
  }
}

TEST_F(GameAdTest, TheGoldRewardWaitsThreeSecondsFromStartAndHoldsBackARetry) {
  Begin();
  // The wait for the load is limited to 2 s, so the first try below still falls inside the three
  // seconds from Start.
  LoadReward();
  int closes = 0, rewards = 0;
  policy->OnGoldReward([&] { ++closes; }, [&] { ++rewards; });
  EXPECT_EQ(LastToast(), "Ads not ready! Wait a few seconds.");
  Run(1.0);
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(closes + rewards, 0);

  clock->SetUnixSeconds(policy->lastRewardAdTimeStamp + 3);
  // Taken before the show, because the frames that play the ad move the wall clock on.
  const int64_t shownAt = TimeUtil::GetTimeStamp();
  policy->OnGoldReward([&] { ++closes; }, [&] { ++rewards; });
  ASSERT_TRUE(RunUntil([&] { return closes + rewards > 0; }, 10.0));
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 0);
  // A gold show also writes the retry stamp, and this is how it holds back a retry.
  EXPECT_EQ(policy->lastRewardAdRetryTimeStamp, shownAt);

  // With an ad loaded again, the refusal below can only come from the cap: shownAt + 2 is one
  // second short.
  LoadReward();
  clock->SetUnixSeconds(shownAt + 2);
  policy->OnRetryReward(Record(), nullptr);
  EXPECT_EQ(statuses, std::vector<S>{S::DEAD_AD_TO_FREQUENTLY});
}

TEST_F(GameAdTest, AnInterstitialStopsTheGameClockUntilTheResumeAndItsDismissalRunsTwice) {
  Begin();
  LoadInterstitial();
  clock->SetUnixSeconds(policy->lastShowAdTimeStamp + 3);
  int errors = 0, dismissed = 0;
  policy->ShowInterstitial([&] { ++errors; }, [&] { ++dismissed; });
  // The game clock stops inside the show call, before the ad is on screen; the ad still plays
  // because frames are stepped in real time.
  EXPECT_EQ(sph::Time::timeScale(), 0.0f);
  ASSERT_TRUE(RunUntil([&] { return AdOnScreen(); }, 2.0));
  ASSERT_TRUE(RunUntil([&] { return !AdOnScreen() && !engine->IsApplicationPaused(); }, 10.0));
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(dismissed, 2);
  EXPECT_EQ(sph::Time::timeScale(), 1.0f);
  EXPECT_FALSE(GameManager::isAdfinishCallBack);
  const auto reports = Reports();
  EXPECT_EQ(CountOf(reports, "ad_interst_show"), 1u);
  // The close is reported from the dismissed handler, so one show gives two close reports and they
  // cannot be used to count ads.
  EXPECT_EQ(CountOf(reports, "click_ad_close_interst"), 2u);
}

TEST_F(GameAdTest, InterstitialCapsShareOneStamp) {
  Begin();
  LoadInterstitial();
  const int64_t last = policy->lastShowAdTimeStamp;
  int calls = 0;
  clock->SetUnixSeconds(last + 2);
  policy->ShowInterstitial([&] { ++calls; }, [&] { ++calls; });
  Run(0.5);
  EXPECT_FALSE(AdOnScreen()) << "too soon: nothing at all";
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sph::Time::timeScale(), 1.0f);

  // Five seconds would satisfy the 3 s cap of ShowInterstitial but not the 10 s cap used here.
  clock->SetUnixSeconds(last + 5);
  policy->OnGameFinished();
  Run(0.5);
  EXPECT_FALSE(AdOnScreen()) << "the game-finished cap is 10 s";

  sph::LogCapture log;
  // Refused tries must leave the stamp alone. Had the one at last + 5 moved it, only 5 s would
  // have passed now and this show would be refused too.
  clock->SetUnixSeconds(last + 10);
  policy->OnGameFinished();
  EXPECT_TRUE(log.Contains("插屏--toShow"));
  ASSERT_TRUE(RunUntil([&] { return AdOnScreen(); }, 2.0));
}

TEST_F(GameAdTest, AnInterstitialThatFailsToShowRestartsTheGameClock) {
  AdBehaviour b;
  b.showError = true;
  sph::AdNetwork::Configure(AdFormat::INTERSTITIAL, b);
  Begin();
  LoadInterstitial();
  clock->SetUnixSeconds(policy->lastShowAdTimeStamp + 3);
  int errors = 0, dismissed = 0;
  policy->ShowInterstitial([&] { ++errors; }, [&] { ++dismissed; });
  EXPECT_EQ(sph::Time::timeScale(), 0.0f);
  // A failed show never pauses the app, so no resume will restart the game clock; the error path
  // has to do it.
  ASSERT_TRUE(RunUntil([&] { return errors > 0; }, 2.0));
  EXPECT_EQ(sph::Time::timeScale(), 1.0f);
  EXPECT_EQ(dismissed, 0);
  EXPECT_EQ(CountOf(Reports(), "ad_interst_show_err"), 1u);
}

TEST_F(GameAdTest, TheQuitAdMovesTheQuitPopupToReceivedWhenTheRewardIsEarned) {
  Begin();
  auto* popup = Make<PopupApplicationQuit>("PopupApplicationQuit");
  client->LoadNoStartRewardedAd();
  ASSERT_TRUE(RunUntil([&] { return policy->noStartRewardedAdIsReady(); }, 2.0));
  // The popup has to be in SHOWING before the ad starts. No callbacks are passed below, so the
  // change to RECEIVE comes from the policy's own handling of the reward.
  popup->notStartEnum = NOTSTARTENUM::SHOWING;
  policy->ShowNoStartRewardedAd(nullptr, nullptr);
  ASSERT_TRUE(RunUntil([&] { return AdOnScreen(); }, 2.0));
  ASSERT_TRUE(RunUntil([&] { return !AdOnScreen(); }, 10.0));
  EXPECT_EQ(popup->notStartEnum, NOTSTARTENUM::RECEIVE);
}

}  // namespace
