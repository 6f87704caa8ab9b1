// The ad client behind FollowGameAd: unit ids by build mode, a single
// persistent instance, the Android start-up and revenue calls, and the
// resume step that settles its slots in a fixed order.
#include <string>
#include <variant>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdUnits.h"
#include "ads/AndroidClasses.h"

namespace {

using adstest::AdsFixture;
using sph::AdFormat;
using sph::NativeBridge;
using sph::NativeCall;
using sph::NativeHandle;
using sph::NativeValue;
using Mode = Constants::DEBUG_MODE;

// Adds the Android answers to the shared ads fixture; a test that needs them calls SelectAndroid
// before it makes its AdMob, as the native calls belong to start-up.
struct AdMobTest : AdsFixture {
  // The Android player and package manager answer as a phone would.
  static void SelectAndroid() {
    NativeBridge::SetPlatform(sph::RuntimePlatform::ANDROID);
    NativeBridge::SetObjectMember(std::string(AndroidClasses::CURRENT_ACTIVITY));
    // Both answers come back in the start-up test's expected calls: the package name as an
    // argument of getPackageInfo, the version 42 as the second argument of the cmsb helper's init.
    NativeBridge::SetAnswer("getPackageName", std::string("org.sphaera.game"));
    NativeBridge::SetAnswer("versionCode", int32_t{42});
  }
};

// The mode is set before each AdMob is made, and no frame runs between Make and the checks, so the
// ids must be in place as soon as Make returns.
TEST_F(AdMobTest, UnitIdsAreTheProductionSetOrInDevTheNetworksTestSet) {
  const AdUnits units = AdUnits::Load();
  const auto test = [&](AdFormat f) { return units.Test(f); };
  {
    Constants::MODE = Mode::PROD;
    AdMob* m = Make<AdMob>("AdMob");
    EXPECT_EQ(m->bannerId, units.Production("banner"));
    EXPECT_EQ(m->interstitialId, units.Production("interstitial"));
    EXPECT_EQ(m->guideInterstitialId, units.Production("guide_interstitial"));
    EXPECT_EQ(m->revivalRewardedInterstitialId, units.Production("revival_rewarded_interstitial"));
    EXPECT_EQ(m->noStartRewardedId, units.Production("no_start_rewarded"));
    EXPECT_EQ(m->rewardedIdDeath, units.Production("rewarded_death"));
    EXPECT_EQ(m->rewardedIdLevel, units.Production("rewarded_level"));
    EXPECT_EQ(m->rewardedIdShop, units.Production("rewarded_shop"));
    EXPECT_EQ(m->rewardedInterstitialId, "");
    // Only one AdMob may live at a time, so the production one has to go at once or the one made
    // below would count as a later copy.
    sph::DestroyImmediate(m->gameObject());
  }
  {
    Constants::MODE = Mode::DEV;
    AdMob* m = Make<AdMob>("AdMob");
    // Test ids go by ad format and not by slot, so several slots share one id here, such as the
    // three rewarded ones at the end.
    EXPECT_EQ(m->bannerId, test(AdFormat::BANNER));
    EXPECT_EQ(m->interstitialId, test(AdFormat::INTERSTITIAL));
    EXPECT_EQ(m->guideInterstitialId, test(AdFormat::INTERSTITIAL));
    EXPECT_EQ(m->rewardedInterstitialId, test(AdFormat::REWARDED_INTERSTITIAL));
    EXPECT_EQ(m->revivalRewardedInterstitialId, test(AdFormat::REWARDED_INTERSTITIAL));
    EXPECT_EQ(m->noStartRewardedId, test(AdFormat::INTERSTITIAL));  // the interstitial's, not the rewarded's
    EXPECT_EQ(m->rewardedIdDeath, test(AdFormat::REWARDED));
    EXPECT_EQ(m->rewardedIdLevel, test(AdFormat::REWARDED));
    EXPECT_EQ(m->rewardedIdShop, test(AdFormat::REWARDED));
  }
}

TEST_F(AdMobTest, ALaterCopyDestroysItselfAndTheFirstSurvivesSceneLoads) {
  // The scene builds nothing, so an AdMob found after the load can only be the one carried over.
  engine->RegisterScene("Next", [](sph::Engine&) {});
  AdMob* first = Make<AdMob>("AdMob");
  Frame();
  Make<AdMob>("AdMob copy");
  // Gives the copy a frame to remove itself before the instances are counted.
  Frame();
  EXPECT_EQ(AdMob::instance.Get(), first);
  EXPECT_EQ(engine->FindObjectsOfType<AdMob>().size(), 1u);
  engine->LoadSceneNow("Next");
  EXPECT_EQ(AdMob::instance.Get(), first);
}

// Runs two start-ups in one test: a DEV one that must leave the native call log empty, then a
// production one whose calls are compared one by one.
TEST_F(AdMobTest, AndroidProductionStartUpCallsTheNativeHelpersInOrder) {
  SelectAndroid();
  Constants::MODE = Mode::DEV;
  Make<AdMob>("AdMob dev");
  EXPECT_TRUE(NativeBridge::Calls().empty()) << "DEV touches no native helper";
  // The old engine goes before the shared state is reset, and the new one comes after. The mode is
  // not set again below, so the production half relies on the reset to bring it back.
  engine.reset();
  adstest::ResetAdsWorld();
  engine = std::make_unique<sph::Engine>();

  // The reset starts the world afresh, so the platform and its answers are set up a second time.
  SelectAndroid();
  Make<AdMob>("AdMob");
  const std::vector<NativeCall> calls = NativeBridge::Calls();
  // Must stop the test on a mismatch, as entries 7 and 8 are read by index right below.
  ASSERT_EQ(calls.size(), 11u);
  const NativeHandle ctx = AdMob::context;
  ASSERT_TRUE(ctx);
  // These two handles are taken from the log itself: call 7 is getPackageInfo, made on the package
  // manager, and call 8 reads versionCode from the package info.
  const NativeHandle packageManager = calls[7].target;
  const NativeHandle packageInfo = calls[8].target;
  // As the table below reuses the logged handles, comparing them there proves nothing by itself;
  // here they are shown to be real and the neighbours in the chain to differ.
  EXPECT_TRUE(packageManager && packageInfo && !(packageManager == ctx) && !(packageInfo == packageManager));
  using K = NativeCall::Kind;
  struct Expected {
    K kind;
    NativeHandle target;
    std::string member;
    std::vector<NativeValue> args;
  };
  // One row per call, in the order in which they must happen. The helper's init takes the context
  // alone, while the cmsb helper's init also needs the version code, so the package queries come
  // before it.
  const std::vector<Expected> expected = {
      {K::FIND_CLASS, AdMob::playerClass, std::string(AndroidClasses::PLAYER_CLASS), {}},
      {K::GET_STATIC, AdMob::playerClass, "currentActivity", {}},
      {K::FIND_CLASS, AdMob::utilHelper, std::string(AndroidClasses::UTIL_HELPER_CLASS), {}},
      {K::CALL_STATIC, AdMob::utilHelper, "mTest", {std::string(AndroidClasses::UTIL_TEST_TEXT), ctx}},
      {K::CALL_STATIC, AdMob::utilHelper, "init", {ctx}},
      {K::CALL, ctx, "getPackageName", {}},
      {K::CALL, ctx, "getPackageManager", {}},
      {K::CALL, packageManager, "getPackageInfo", {std::string("org.sphaera.game"), int32_t{0}}},
      {K::GET, packageInfo, "versionCode", {}},
      {K::FIND_CLASS, AdMob::cmsbHelper, std::string(AndroidClasses::CMSB_HELPER_CLASS), {}},
      {K::CALL_STATIC, AdMob::cmsbHelper, "init", {ctx, int32_t{42}}},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calls[i].kind, expected[i].kind) << i;
    EXPECT_EQ(calls[i].target, expected[i].target) << i << " " << calls[i].member;
    EXPECT_EQ(calls[i].member, expected[i].member) << i;
    EXPECT_EQ(calls[i].args, expected[i].args) << i << " " << calls[i].member;
  }
}

TEST_F(AdMobTest, AShopPaidEventOnAndroidProductionCallsMyEventWithTheShopUnit) {
  SelectAndroid();
  sph::AdBehaviour b;
  b.precision = sph::AdPrecision::PRECISE;
  b.paidMicros = 23456;
  // Configured before the AdMob exists, so that its ads run under this behaviour from the start.
  sph::AdNetwork::Configure(b);
  AdMob* m = Make<AdMob>("AdMob");
  auto* adapter = Make<FollowGameAd>("Ads");
  Frame();
  adapter->IsRewardAdShopLoaded();
  ASSERT_TRUE(RunUntil([&] { return adapter->IsRewardAdShopLoaded(); }));
  // Drops the start-up calls, so that the three counted below come from showing the ad alone.
  NativeBridge::ClearCalls();

  adapter->ShowRewardAdShop([](bool) {});
  ASSERT_TRUE(RunUntil([&] { return m->isRewardAdShopOpened; }, 2.0));
  // The ad being open does not yet mean it has been paid; the extra half second lets the revenue
  // call arrive.
  Run(0.5);
  std::vector<NativeCall> calls = NativeBridge::Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, NativeCall::Kind::FIND_CLASS);
  EXPECT_EQ(calls[0].member, AndroidClasses::AD_VALUE_CLASS);
  EXPECT_EQ(calls[1].member, AndroidClasses::AD_VALUE_FACTORY);
  // PRECISE is passed as 3 and the amount stays in micros: 23456 stands for 0.023456 of the
  // currency unit.
  EXPECT_EQ(calls[1].args, (std::vector<NativeValue>{int32_t{3}, std::string("USD"), int64_t{23456}}));
  EXPECT_EQ(calls[2].kind, NativeCall::Kind::CALL_STATIC);
  // The helper found at start-up is used again, which is why the only class lookup among the three
  // calls is the one for the ad value.
  EXPECT_EQ(calls[2].target, AdMob::cmsbHelper);
  EXPECT_EQ(calls[2].member, "myEvent");
  ASSERT_EQ(calls[2].args.size(), 2u);
  EXPECT_EQ(calls[2].args[0], NativeValue(m->rewardedIdShop));
  // The test cannot know this handle beforehand, so it only asks that there is one.
  EXPECT_TRUE(sph::NativeAs<NativeHandle>(calls[2].args[1])) << "the ad value object built by the factory";
}

TEST_F(AdMobTest, InitSdkAgainAfterTheAnswerDoesNothing) {
  AdMob* m = Make<AdMob>("AdMob");
  m->InitSdk();
  ASSERT_TRUE(RunUntil([&] { return m->initDone; }));
  // The app-open load serves as the trace of a finished start-up: one load now, and still one
  // after the second InitSdk.
  EXPECT_EQ(EventTimes(AdFormat::APP_OPEN, "load").size(), 1u);
  m->InitSdk();
  // Leaves a second for a repeated load to show up; checking at once could miss it.
  Run(1.0);
  EXPECT_EQ(EventTimes(AdFormat::APP_OPEN, "load").size(), 1u);
}

TEST_F(AdMobTest, OneResumeSettlesEverySlotWithAHandlerGuideFirstShopLast) {
  AdMob* m = Make<AdMob>("AdMob");
  Frame();
  std::vector<std::string> order;
  // Only the level slot has earned its reward, so only its entry may carry the plus; this shows
  // that each handler gets its own slot's flag.
  m->isRewardAdLevelEarned = true;
  // The handlers are set in exactly the reverse of the expected order, so the result cannot come
  // from the order of assignment.
  m->OnRewardAdClosedHandlerShop = [&](bool earned) { order.push_back(earned ? "shop+" : "shop"); };
  m->OnRewardAdClosedHandlerLevel = [&](bool earned) { order.push_back(earned ? "level+" : "level"); };
  m->OnRewardAdClosedHandlerDeath = [&](bool earned) { order.push_back(earned ? "death+" : "death"); };
  m->OnInterstitialAdClosedHandler = [&] { order.push_back("interstitial"); };
  m->OnGuideAdClosedHandler = [&] { order.push_back("guide"); };

  PauseApp();
  EXPECT_TRUE(order.empty()) << "nothing is settled on the way out";
  ResumeApp();
  EXPECT_EQ(order, (std::vector<std::string>{"guide", "interstitial", "death", "level+", "shop"}));
  EXPECT_TRUE(m->isRewardAdShopClosed && m->isRewardAdDeathClosed && m->isGuideAdClosed);
  // The handlers are cleared once they have run, which is what keeps the second resume below from
  // calling them again.
  EXPECT_FALSE(m->OnRewardAdClosedHandlerLevel || m->OnGuideAdClosedHandler);
  // The same resume also stamps the app-open ad's last show time with the current clock.
  EXPECT_EQ(AppOpenAdmob::Instance().lastShowTime, clock->UnixTicks());

  PauseApp();
  ResumeApp();
  EXPECT_EQ(order.size(), 5u) << "each handler runs once";
}

}  // namespace
