/*
 * Checks how a RemoteConfig value is chosen from three layers: built-in values, a JSON defaults
 * file and overrides, with the later layers winning. The layers are shared by the whole process,
 * so the fixture clears them and puts back two built-in values around each test. Further tests
 * show that a faulty file is refused whole and that the shipped file parses. The last one measures
 * how Bucket spreads install ids over the range from 0 to 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdk/RemoteConfig.h"

using sph::RemoteConfig;
using Source = sph::RemoteConfig::Source;

namespace {

struct RemoteConfigTest : ::testing::Test {
  RemoteConfigTest() {
    RemoteConfig::Reset();
    RemoteConfig::SetBuiltIn("first_level", "follow");
    RemoteConfig::SetBuiltIn("share", "0");
  }
  ~RemoteConfigTest() override { RemoteConfig::Reset(); }
};

TEST_F(RemoteConfigTest, TheFileReplacesBuiltInValuesAndAnOverrideWinsOverBoth) {
  std::string error;
  EXPECT_EQ(RemoteConfig::GetString("first_level"), "follow");
  EXPECT_EQ(RemoteConfig::SourceOf("first_level"), Source::BUILT_IN);
  // Set before the file is loaded, so the test also proves that a later load does not push an
  // override aside.
  RemoteConfig::Override("first_level", "second");
  // The file may carry keys that have no built-in value, such as "extra", and numbers as well as
  // texts.
  ASSERT_TRUE(RemoteConfig::LoadDefaultsText(R"({"first_level": "follow", "share": 0.25, "extra": "x"})", "d", error))
      << error;
  RemoteConfig::SetBuiltIn("share", "0");  // a built-in value never replaces the file's
  EXPECT_EQ(RemoteConfig::GetString("first_level"), "second");
  EXPECT_EQ(RemoteConfig::SourceOf("first_level"), Source::OVERRIDE);
  EXPECT_EQ(RemoteConfig::GetNumber("share"), 0.25);
  EXPECT_EQ(RemoteConfig::SourceOf("share"), Source::DEFAULTS_FILE);
  EXPECT_TRUE(RemoteConfig::Has("extra"));
  EXPECT_FALSE(RemoteConfig::Has("missing"));
  EXPECT_EQ(RemoteConfig::GetString("missing", "fb"), "fb");
  // The winning value is the override "second". A text that is no number gives nullopt, so callers
  // can tell it from a real 0.
  EXPECT_EQ(RemoteConfig::GetNumber("first_level"), std::nullopt);  // not a number
}

TEST_F(RemoteConfigTest, ABadFileChangesNothingAndSaysWhy) {
  // In the last two rows a valid "share" comes with a bad "first_level". The share must still read
  // "0" afterwards, so no value may be taken over until the whole file has passed.
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"first_level": "second", )", "not a JSON object"},
      {R"(["first_level", "second"])", "not a JSON object"},
      {R"({"share": 0.5, "first_level": ["second"]})", "\"first_level\" must be a text or a number"},
      {R"({"share": 0.5, "first_level": null})", "\"first_level\" must be a text or a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(RemoteConfig::LoadDefaultsText(c.text, "defaults.json", error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // The source name passed in has to appear in the message, so that a reader knows which file to
    // mend.
    EXPECT_NE(error.find("defaults.json"), std::string::npos) << error;
    EXPECT_EQ(RemoteConfig::GetString("first_level"), "follow");
    EXPECT_EQ(RemoteConfig::GetString("share"), "0");
  }
  std::string error;
  EXPECT_FALSE(RemoteConfig::LoadDefaults("/nonexistent/remote_defaults.json", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST_F(RemoteConfigTest, TheShippedDefaultsReadAndKeepEveryoneOnTheFollowLevel) {
  std::string error;
  ASSERT_TRUE(RemoteConfig::LoadDefaults(RemoteConfig::DefaultsFileIn(SPHAERA_ASSETS_DIR), error)) << error;
  EXPECT_EQ(RemoteConfig::GetString("first_level"), "follow");
  // Buckets start at 0.0, so no install lies below a share of 0.0.
  EXPECT_EQ(RemoteConfig::GetNumber("first_level_second_share"), 0.0);
}

TEST(RemoteConfigBucket, IsFixedByTheInstallAndSplitsInstallsByShare) {
  // The same install lands in the same place every time, and an experiment's
  // share takes about that part of the installs.
  EXPECT_EQ(RemoteConfig::Bucket(42, "first_level"), RemoteConfig::Bucket(42, "first_level"));
  // Counts the installs below 0.3, and those that fall in the same half for both experiments.
  int under = 0, sameInOther = 0;
  constexpr int N = 20000;
  for (uint64_t id = 1; id <= N; ++id) {
    const double b = RemoteConfig::Bucket(id * 7919, "first_level");
    ASSERT_GE(b, 0.0);
    ASSERT_LT(b, 1.0);
    under += b < 0.3;
    // Two independent halvings agree half the time: 0.25 for both low plus 0.25 for both high. A
    // bucket that ignored the experiment's name would agree every time and give 1.0.
    sameInOther += (b < 0.5) == (RemoteConfig::Bucket(id * 7919, "other") < 0.5);
  }
  // For 20000 independent draws the standard deviation is about 0.003, so 0.02 leaves ample room.
  // The ids are fixed, so the result does not vary from run to run.
  EXPECT_NEAR(under / static_cast<double>(N), 0.3, 0.02);
  EXPECT_NEAR(sameInOther / static_cast<double>(N), 0.5, 0.02) << "experiments split independently";
}

}  // namespace
