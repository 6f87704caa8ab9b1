// The first-level experiment: who gets which first level, and that the
// answer is kept.
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/sdk/RemoteConfig.h"
#include "scenes/FirstLevel.h"

namespace {

using sph::Prefs;
using sph::RemoteConfig;

// Prefs and RemoteConfig are static and shared by the tests, so they are cleared on both sides of
// each one. RegisterDefaults has to follow every Reset, as the tests below also do.
struct FirstLevelTest : ::testing::Test {
  FirstLevelTest() {
    sph::Log::SetEcho(false);
    Prefs::OpenInMemory();
    RemoteConfig::Reset();
    FirstLevel::RegisterDefaults();
  }
  ~FirstLevelTest() override {
    RemoteConfig::Reset();
    Prefs::Close();
  }
  // Takes text and not a number, so that tests can pass values that are no share at all, such as
  // "half".
  static void Share(const char* share) { RemoteConfig::Override(FirstLevel::SHARE_KEY, share); }
};

TEST_F(FirstLevelTest, AFreshInstallDrawsByShareStoresItAndKeepsItWhenTheConfigChanges) {
  // By default everyone gets the follow level, as before the experiment.
  EXPECT_EQ(FirstLevel::Choose(1), FirstLevel::FOLLOW);
  EXPECT_EQ(Prefs::GetString(FirstLevel::KEY), FirstLevel::FOLLOW);
  EXPECT_FALSE(Prefs::GetString(FirstLevel::INSTALL_ID_KEY).empty());
  // A share of 1 would send a fresh install to the second variant, as the draw after DeleteAll
  // shows, so getting follow here proves the stored answer was used.
  Share("1");
  EXPECT_EQ(FirstLevel::Choose(1), FirstLevel::FOLLOW) << "the stored variant is kept";

  // Clears the variant and the install id but not the override, so the next draw is a fresh
  // install at share 1.
  Prefs::DeleteAll();
  EXPECT_EQ(FirstLevel::Choose(1), FirstLevel::SECOND);
  Share("0");
  EXPECT_EQ(FirstLevel::Choose(1), FirstLevel::SECOND) << "the stored variant is kept";
  EXPECT_STREQ(FirstLevel::FirstScene(FirstLevel::SECOND), "MainScene");
  EXPECT_STREQ(FirstLevel::FirstScene(FirstLevel::FOLLOW), "FollowScene");

  // The config's own variant for installs outside the share.
  Prefs::DeleteAll();
  // The share is still "0" here, so the draw cannot pick second and the result comes from this
  // setting.
  RemoteConfig::Override(FirstLevel::KEY, FirstLevel::SECOND);
  EXPECT_EQ(FirstLevel::Choose(1), FirstLevel::SECOND);
}

TEST_F(FirstLevelTest, TheDrawFollowsTheInstallIdAndAHalfShareSplitsInstalls) {
  Share("0.5");
  int second = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    // Makes each seed a fresh install with an id of its own.
    Prefs::DeleteAll();
    const std::string first = FirstLevel::Choose(seed);
    const std::string id = Prefs::GetString(FirstLevel::INSTALL_ID_KEY);
    // The variant lost, the install id kept: the same draw again.
    Prefs::DeleteKey(FirstLevel::KEY);
    // The new seed lies in 1001 to 1200, apart from the first 200, so an equal result must come
    // from the kept id.
    ASSERT_EQ(FirstLevel::Choose(seed + 1000), first) << "seed " << seed;
    ASSERT_EQ(Prefs::GetString(FirstLevel::INSTALL_ID_KEY), id);
    second += first == FirstLevel::SECOND;
  }
  // Half of 200 is 100 and the standard deviation is about 7, so 71 to 129 allows more than four
  // deviations either way.
  EXPECT_GT(second, 70);
  EXPECT_LT(second, 130);
}

TEST_F(FirstLevelTest, AnInstallThatPlayedBeforeTheExperimentKeepsTheFollowLevel) {
  Share("1");
  // A stored level with no stored variant marks an earlier player, and that outweighs even a share
  // of 1.
  Prefs::SetInt("LEVEL", 4);
  EXPECT_EQ(FirstLevel::Choose(1), FirstLevel::FOLLOW);
  EXPECT_EQ(Prefs::GetString(FirstLevel::KEY), FirstLevel::FOLLOW);
  // An unknown stored variant is chosen again, by the same rules.
  Prefs::SetString(FirstLevel::KEY, "third");
  sph::LogCapture log;
  EXPECT_EQ(FirstLevel::Choose(1), FirstLevel::FOLLOW);
  EXPECT_TRUE(log.Contains(sph::LogLevel::Error, "'third' is unknown"));
}

TEST_F(FirstLevelTest, ABadOverrideIsRefusedAndABadDefaultFallsBackWithALogLine) {
  std::string error;
  EXPECT_TRUE(FirstLevel::CheckConfig(error));
  // Above the range, below it, not a number, and empty. The config is rebuilt each time, so the
  // error belongs to one bad value.
  for (const char* bad : {"2", "-0.1", "half", ""}) {
    SCOPED_TRACE(bad);
    RemoteConfig::Reset();
    FirstLevel::RegisterDefaults();
    Share(bad);
    EXPECT_FALSE(FirstLevel::CheckConfig(error));
    EXPECT_NE(error.find("first_level_second_share"), std::string::npos) << error;
  }
  RemoteConfig::Reset();
  FirstLevel::RegisterDefaults();
  // Variant names are case-sensitive: "Second" is refused where "second" is accepted.
  RemoteConfig::Override(FirstLevel::KEY, "Second");
  EXPECT_FALSE(FirstLevel::CheckConfig(error));
  EXPECT_NE(error.find("follow or second"), std::string::npos) << error;

  RemoteConfig::Reset();
  FirstLevel::RegisterDefaults();
  // The same kind of mistake in the defaults is treated differently from an override: CheckConfig
  // still returns true, logs both values and leaves follow as the choice.
  ASSERT_TRUE(RemoteConfig::LoadDefaultsText(R"({"first_level": "sideways", "first_level_second_share": 7})", "d",
                                             error));
  sph::LogCapture log;
  EXPECT_TRUE(FirstLevel::CheckConfig(error));
  EXPECT_TRUE(log.Contains(sph::LogLevel::Error, "'sideways'"));
  EXPECT_TRUE(log.Contains(sph::LogLevel::Error, "'7'"));
  EXPECT_EQ(FirstLevel::Choose(1), FirstLevel::FOLLOW);
}

}  // namespace
