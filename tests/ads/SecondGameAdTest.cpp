// The second mode's adapter: outcomes stored for the caller, or run at once,
// under the client's rule that an interstitial's dismissal runs twice.
#include "AdsFixture.h"
#include "ads/SecondGameAd.h"

namespace {

using adstest::AdsFixture;
using sph::AdBehaviour;

// The client is created before the adapter and one frame runs before each test body, so neither
// test starts on components that have not yet seen a frame.
struct SecondGameAdTest : AdsFixture {
  SecondGameAdTest() {
    client = Make<AdmobManager>("AdmobManager");
    adapter = Make<SecondGameAd>("SecondGameAd");
    Frame();
  }
  AdmobManager* client = nullptr;
  SecondGameAd* adapter = nullptr;
};

TEST_F(SecondGameAdTest, ARewardedShowStoresSuccessWhenEarnedElseError) {
  for (const adstest::WatchCase& c : adstest::WATCH_CASES) {
    Watch(c.watch);
    // The adapter is reused for each case, so a callback left from the previous one would end the
    // wait below at once and be taken for this case's outcome.
    adapter->success = adapter->error = nullptr;
    EXPECT_FALSE(adapter->RewardAdInFailIsReady());
    ASSERT_TRUE(RunUntil([&] { return adapter->RewardAdInFailIsReady(); }, 2.0));
    int runs = 0;
    adapter->RewardAdInX3Gold([&] { ++runs; }, [&] { ++runs; });
    ASSERT_TRUE(RunUntil([&] { return adapter->success || adapter->error; }, 10.0));
    EXPECT_EQ(static_cast<bool>(adapter->success), c.earned);
    EXPECT_EQ(static_cast<bool>(adapter->error), !c.earned);
    EXPECT_EQ(runs, 0) << "stored, not run";
  }
}

TEST_F(SecondGameAdTest, AnInterstitialInFailRunsItsSuccessOnTheCloseAndAgainOnTheResume) {
  EXPECT_FALSE(adapter->InterstitialAdInFailIsReady());
  ASSERT_TRUE(RunUntil([&] { return adapter->InterstitialAdInFailIsReady(); }, 2.0));
  int success = 0, fail = 0;
  adapter->InterstitialAdInFail([&] { ++success; }, [&] { ++fail; });
  ASSERT_TRUE(RunUntil([&] { return AdOnScreen(); }, 2.0));
  // The second run comes with the engine's resume, so waiting only for the ad to leave the screen
  // could count one run instead of two.
  ASSERT_TRUE(RunUntil([&] { return !AdOnScreen() && !engine->IsApplicationPaused(); }, 10.0));
  EXPECT_EQ(success, 2);
  EXPECT_EQ(fail, 0);
}

}  // namespace
