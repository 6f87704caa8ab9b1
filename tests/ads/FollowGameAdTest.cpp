// The adapter the runner and the follow scene use for rewarded ads, against
// the simulator with its load latency and ad length: queries that load,
// outcomes that arrive once, after the app is back in front.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"

namespace {

using adstest::AdsFixture;
using sph::AdBehaviour;

struct FollowGameAdTest : AdsFixture {
  FollowGameAdTest() {
    client = Make<AdMob>("AdMob");
    adapter = Make<FollowGameAd>("Ads");
    Frame();
  }
  AdMob* client = nullptr;
  FollowGameAd* adapter = nullptr;
};

TEST_F(FollowGameAdTest, WithoutANetworkQueriesAnswerFalseAndAskForNothing) {
  sph::Network::SetReachable(false);
  EXPECT_FALSE(adapter->IsRewardAdShopLoaded());
  EXPECT_FALSE(adapter->IsRewardAdDeathLoaded());
  Run(2.0);
  EXPECT_FALSE(client->isRewardAdShopLoading);
  EXPECT_TRUE(AdEvents("shop").empty());
  EXPECT_TRUE(AdEvents("death").empty());
}

TEST_F(FollowGameAdTest, TheFirstQueryStartsOneLoadAndAnswersTrueOnceLoaded) {
  EXPECT_FALSE(adapter->IsRewardAdShopLoaded());
  Frame();
  EXPECT_FALSE(adapter->IsRewardAdShopLoaded()) << "the network takes its latency";
  EXPECT_EQ(AdEvents("shop"), (std::vector<std::string>{"load"})) << "a load in flight is not repeated";
  ASSERT_TRUE(RunUntil([&] { return adapter->IsRewardAdShopLoaded(); }, 2.0));
  EXPECT_TRUE(AdEvents("death").empty()) << "slots load apart";
}

TEST_F(FollowGameAdTest, AFailedLoadLetsTheNextQueryLoadAgain) {
  NoFill();
  adapter->IsRewardAdDeathLoaded();
  ASSERT_TRUE(RunUntil([&] { return client->isRewardAdDeathError; }, 2.0));
  EXPECT_FALSE(client->isRewardAdDeathLoading);
  sph::AdNetwork::Configure(AdBehaviour{});
  EXPECT_FALSE(adapter->IsRewardAdDeathLoaded());
  ASSERT_TRUE(RunUntil([&] { return adapter->IsRewardAdDeathLoaded(); }, 2.0));
}

TEST_F(FollowGameAdTest, TheCallbackRunsOnceAfterTheResumeWithWhetherTheRewardWasEarned) {
  for (const adstest::WatchCase& c : adstest::WATCH_CASES) {
    Watch(c.watch);
    adapter->IsRewardAdLevelLoaded();
    ASSERT_TRUE(RunUntil([&] { return adapter->IsRewardAdLevelLoaded(); }));

    std::vector<bool> calls;
    adapter->ShowRewardAdLevel([&](bool earned) { calls.push_back(earned); });
    ASSERT_TRUE(RunUntil([&] { return client->isRewardAdLevelOpened; }, 2.0));
    EXPECT_TRUE(engine->IsApplicationPaused()) << "the ad covers the game";
    // While it plays the reward may be earned, but nothing reaches the caller.
    bool calledWhileShowing = false;
    ASSERT_TRUE(RunUntil(
        [&] {
          calledWhileShowing = calledWhileShowing || (AdOnScreen() && !calls.empty());
          return !calls.empty();
        },
        10.0));
    EXPECT_FALSE(calledWhileShowing);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(engine->IsApplicationPaused()) << "settled on the resume";
    EXPECT_EQ(calls[0], c.earned);
    EXPECT_EQ(AppOpenAdmob::Instance().lastShowTime, clock->UnixTicks()) << "stamped at the resume";
    EXPECT_FALSE(client->isRewardAdLevelLoaded || client->isRewardAdLevelLoading || client->rewardAdLevel);
    Run(1.0);
    PauseApp();
    ResumeApp();
    EXPECT_EQ(calls.size(), 1u);
  }
}

// A show that cannot start is a failed show: the caller hears "not earned"
// once, on the next frame (never inside the show call, where a caller still
// has its own steps to take), and nothing plays.
TEST_F(FollowGameAdTest, AShowThatCannotStartAnswersNotEarnedOnTheNextFrame) {
  struct Case {
    const char* label;
    bool loadFirst;  // the ad is loaded, then the network drops before the show
  };
  for (const Case& c : {Case{"no ad loaded", false}, Case{"the network dropped after the load", true}}) {
    SCOPED_TRACE(c.label);
    sph::Network::SetReachable(true);
    if (c.loadFirst) {
      adapter->IsRewardAdDeathLoaded();
      ASSERT_TRUE(RunUntil([&] { return adapter->IsRewardAdDeathLoaded(); }));
      sph::Network::SetReachable(false);
    }
    std::vector<bool> calls;
    adapter->ShowRewardAdDeath([&](bool earned) { calls.push_back(earned); });
    EXPECT_TRUE(calls.empty()) << "never inside the show call";
    Frame();
    EXPECT_EQ(calls, std::vector<bool>{false});
    Run(8.0);
    PauseApp();
    ResumeApp();
    EXPECT_EQ(calls.size(), 1u);
    const std::vector<std::string> death = AdEvents("death");
    EXPECT_EQ(std::count(death.begin(), death.end(), "show"), 0) << "nothing was shown";
    if (c.loadFirst) {
      EXPECT_TRUE(client->isRewardAdDeathLoaded) << "the ad it could not show is kept for later";
    } else {
      EXPECT_FALSE(AdEvents("death").empty()) << "the show asked for a load";
    }
  }
}

// A show that fails never leaves the app, so no resume would settle it: the
// caller hears "not earned" at once instead of waiting for good.
TEST_F(FollowGameAdTest, AShowThatFailsEndsWithoutTheRewardAndWithoutAResume) {
  AdBehaviour b;
  b.showError = true;
  sph::AdNetwork::Configure(b);
  adapter->IsRewardAdDeathLoaded();
  ASSERT_TRUE(RunUntil([&] { return adapter->IsRewardAdDeathLoaded(); }));
  std::optional<bool> outcome;
  int calls = 0;
  adapter->ShowRewardAdDeath([&](bool earned) {
    outcome = earned;
    ++calls;
  });
  EXPECT_FALSE(outcome) << "never inside the show call";
  ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }, 1.0));
  EXPECT_FALSE(*outcome);
  EXPECT_FALSE(AdOnScreen());
  EXPECT_FALSE(client->rewardAdDeath) << "the slot is empty again";
  PauseApp();
  ResumeApp();
  EXPECT_EQ(calls, 1);
}

}  // namespace
