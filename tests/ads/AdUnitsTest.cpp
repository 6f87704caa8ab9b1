// Unit ids come from one file; a missing or bad file leaves every id empty
// with one clear error line, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ads/AdUnits.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace {

using sph::AdFormat;

// Checks the ad unit table from three sources: the shipped resource, text held in the test, and a
// resource root without the file. Load and Parse both return an AdUnits whose ok() tells whether
// the table is usable; Production looks an id up by slot name, Test by ad format. Error lines are
// read through a LogCapture created before the call under test.
TEST(AdUnits, TheShippedFileHoldsAProductionSetAndTheNetworksTestSet) {
  sph::Log::SetEcho(false);
  const AdUnits units = AdUnits::Load();
  ASSERT_TRUE(units.ok());
  const AdFormat formats[] = {AdFormat::BANNER, AdFormat::INTERSTITIAL, AdFormat::REWARDED,
                              AdFormat::REWARDED_INTERSTITIAL, AdFormat::APP_OPEN};
  for (const char* slot : {"banner", "interstitial", "guide_interstitial", "rewarded", "revival_rewarded_interstitial",
                           "no_start_rewarded", "rewarded_death", "rewarded_level", "rewarded_shop", "app_open"}) {
    const std::string id = units.Production(slot);
    EXPECT_FALSE(id.empty()) << slot;
    // Each of the ten slots is compared with all five test ids, so a test id pasted into a
    // production slot fails here with the slot's name.
    for (AdFormat f : formats) EXPECT_NE(id, units.Test(f)) << slot;
  }
  for (AdFormat f : formats) EXPECT_FALSE(units.Test(f).empty()) << sph::AdFormatName(f);
  EXPECT_EQ(units.Production("no_such_slot"), "");
}

TEST(AdUnits, ABadFileLogsOneErrorAndLeavesEveryIdEmpty) {
  sph::Log::SetEcho(false);
  const std::string good_test =
      R"("test":{"banner":"b","interstitial":"i","rewarded":"r","rewarded_interstitial":"ri","app_open":"a"})";
  const std::string good_production =
      R"("production":{"banner":"1","interstitial":"2","guide_interstitial":"3","rewarded":"4",)"
      R"("revival_rewarded_interstitial":"5","no_start_rewarded":"6","rewarded_death":"7","rewarded_level":"8",)"
      R"("rewarded_shop":"9","app_open":"10"})";
  // Parsing stops at the first problem. In "id not a text" the other four test ids are missing
  // too, yet only "banner" is named.
  struct Case {
    const char* label;
    std::string text;
    const char* problem;
  } cases[] = {
      {"not JSON", "{\"production\":", "not a JSON object"},
      {"an array", "[]", "not a JSON object"},
      {"no test set", "{" + good_production + "}", "no object \"test\""},
      {"id not a text", "{" + good_production + R"(,"test":{"banner":7}})", "\"test\" has no text \"banner\""},
      {"slot missing", R"({"production":{"banner":"1"},)" + good_test + "}",
       "\"production\" has no text \"interstitial\""},
  };
  for (const Case& c : cases) {
    // A fresh capture per case keeps the count below to this case's lines.
    sph::LogCapture log;
    const AdUnits units = AdUnits::Parse(c.text, "units");
    EXPECT_FALSE(units.ok()) << c.label;
    // The table is all or nothing: in "id not a text" the production set is complete, and its ids
    // still come back empty.
    EXPECT_EQ(units.Production("banner"), "") << c.label;
    EXPECT_EQ(units.Test(AdFormat::BANNER), "") << c.label;
    ASSERT_EQ(log.Lines().size(), 1u) << c.label;
    EXPECT_EQ(log.Lines()[0].level, sph::LogLevel::Error) << c.label;
    EXPECT_TRUE(log.Contains(c.problem)) << c.label << ": " << log.Lines()[0].text;
  }
  const AdUnits fine = AdUnits::Parse("{" + good_production + "," + good_test + "}", "units");
  EXPECT_TRUE(fine.ok());
  EXPECT_EQ(fine.Production("rewarded_shop"), "9");
  EXPECT_EQ(fine.Test(AdFormat::APP_OPEN), "a");
}

TEST(AdUnits, AMissingFileLogsOneErrorAndLeavesEveryIdEmpty) {
  sph::Log::SetEcho(false);
  const std::filesystem::path root = sph::Resources::Root();
  const auto empty = std::filesystem::temp_directory_path() / "sphaera-adunits-missing";
  std::filesystem::create_directories(empty);
  sph::Resources::SetRoot(empty);
  sph::Resources::UnloadUnused();
  sph::LogCapture log;
  const AdUnits units = AdUnits::Load();
  // The root is shared by the whole process, so it goes back before the checks; a failing ASSERT
  // returns early and would leave later tests on the empty folder.
  sph::Resources::SetRoot(root);
  sph::Resources::UnloadUnused();
  EXPECT_FALSE(units.ok());
  EXPECT_EQ(units.Production("banner"), "");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(sph::LogLevel::Error, "no ad unit file \"ads/units\""));
}

}  // namespace
