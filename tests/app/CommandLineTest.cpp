/*
 * Feeds argument lists to the command line parser and checks the fields it fills or the reason it
 * gives for refusing. Accepted lists cover headless, window, bot and script runs, the analytics
 * and ad specs, and the typed --set values. Refused ones are kept in tables of arguments and
 * expected message parts. The last test carries parsed settings on into the preference store and
 * reads them back.
 */
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Prefs.h"

using sph_app::CommandLine;
using sph_app::ParseCommandLine;

namespace {

// Puts a program name in front, since the parser takes a full argv whose first entry is not an
// option. The vector is a copy, so the caller's list stays as it was and can still be used in
// failure messages.
bool Parse(std::vector<const char*> args, CommandLine& cl, std::string& err) {
  args.insert(args.begin(), "sphaera");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), cl, err);
}

TEST(CommandLineTest, AcceptsTheHeadlessRun) {
  CommandLine cl;
  std::string err;
  ASSERT_TRUE(Parse({"--headless", "--frames", "120", "--dt", "0.02", "--data-dir", "/tmp/x"}, cl, err)) << err;
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.frames, 120);
  EXPECT_DOUBLE_EQ(cl.dt, 0.02);
  EXPECT_EQ(cl.dataDir, "/tmp/x");
}

TEST(CommandLineTest, TheBotTakesAReportAndAnAimError) {
  CommandLine cl;
  std::string err;
  ASSERT_TRUE(Parse({"--bot", "--levels", "3", "--report", "out/r.html", "--bot-aim", "2.5"}, cl, err)) << err;
  EXPECT_EQ(cl.report, "out/r.html");
  EXPECT_FLOAT_EQ(cl.botAim, 2.5f);
}

TEST(CommandLineTest, SceneNamesARegisteredScene) {
  CommandLine cl;
  std::string err;
  ASSERT_TRUE(Parse({"--headless", "--scene", "MainScene"}, cl, err)) << err;
  EXPECT_EQ(cl.scene, "MainScene");
  // Parsing again into the same object must replace the scene name. The refused name below gets a
  // fresh object, so nothing left from these two calls can play a part.
  ASSERT_TRUE(Parse({"--headless", "--scene", "SecondScene"}, cl, err)) << err;
  EXPECT_EQ(cl.scene, "SecondScene");
  CommandLine bad;
  EXPECT_FALSE(Parse({"--scene", "ThirdScene"}, bad, err));
  EXPECT_NE(err.find("no scene named 'ThirdScene'"), std::string::npos) << err;
  EXPECT_FALSE(Parse({"--scene"}, bad, err));
}

TEST(CommandLineTest, TheAnalyticsCheckIsASetting) {
  CommandLine cl;
  std::string err;
  // The spec is split at the colons into outcome, name and delay: "fail" makes the check
  // unavailable, the middle part is its name, and 2 is the delay in seconds.
  ASSERT_TRUE(Parse({"--headless", "--analytics", "fail:UnavailableMissing:2"}, cl, err)) << err;
  ASSERT_TRUE(cl.analytics.has_value());
  EXPECT_FALSE(cl.analytics->checkOutcome.available);
  EXPECT_EQ(cl.analytics->checkOutcome.name, "UnavailableMissing");
  EXPECT_DOUBLE_EQ(cl.analytics->checkDelaySeconds, 2.0);
}

TEST(CommandLineTest, TheAdNetworkIsASettingAndRepeatedSpecsAddUp) {
  CommandLine cl;
  std::string err;
  // The second --ads sets only latency and net, so fill and watch must survive from the first. A
  // number for fill selects CHANCE and is kept as fillChance, here 0.5. net=off does not end up in
  // ads but in the separate network field.
  ASSERT_TRUE(Parse({"--headless", "--ads", "fill=0.5,watch=early", "--ads", "latency=2,net=off"}, cl, err)) << err;
  ASSERT_TRUE(cl.ads.has_value());
  EXPECT_EQ(cl.ads->fill, sph::AdBehaviour::Fill::CHANCE);
  EXPECT_DOUBLE_EQ(cl.ads->fillChance, 0.5);
  EXPECT_EQ(cl.ads->watch, sph::AdBehaviour::Watch::EARLY);
  EXPECT_DOUBLE_EQ(cl.ads->latencySeconds, 2.0);
  EXPECT_EQ(cl.network, std::optional<bool>(false));
}

TEST(CommandLineTest, RefusesBadArgumentsWithAReason) {
  struct Case {
    std::vector<const char*> args;
    // Part of the message is enough, so the full wording may change as long as it still names the
    // option or the conflict.
    const char* reason;
  };
  // The rows cover values that are missing, malformed or out of range, and options that need or
  // exclude another one. In "watch=early,colour=red" the first key is valid, so the message must
  // name the second. "12x" shows that a number with text behind it is refused, not cut to 12.
  for (const Case& c : std::vector<Case>{{{"--frames"}, "needs a value"},
                                         {{"--frames", "-1"}, "--frames"},
                                         {{"--frames", "12x"}, "--frames"},
                                         {{"--dt", "0"}, "--dt"},
                                         {{"--dt", "nan"}, "--dt"},
                                         {{"--data-dir", ""}, "--data-dir"},
                                         {{"--bogus"}, "unknown argument"},
                                         {{"--window", "720"}, "--window"},
                                         {{"--window", "0x100"}, "--window"},
                                         {{"--headless", "--window", "720x1280"}, "--window needs the window"},
                                         {{"--bot", "--autoplay"}, "--autoplay needs the window"},
                                         {{"--headless", "--timings"}, "--timings needs the window"},
                                         {{"--script", "a.scn", "--timings"}, "--timings cannot go with --script"},
                                         {{"--headless", "--screenshot", "a.png"}, "--screenshot needs the window"},
                                         {{"--screenshot", ""}, "--screenshot needs a file"},
                                         {{"--script", "a.scn", "--screenshot", "a.png"}, "--screenshot cannot go with --script"},
                                         {{"--script", "a.scn", "--autoplay"}, "--autoplay cannot go with --script"},
                                         {{"--shots-only"}, "--shots-only needs --script in the window"},
                                         {{"--headless", "--script", "a.scn", "--shots-only"}, "--shots-only needs --script"},
                                         {{"--analytics", "maybe"}, "--analytics"},
                                         {{"--analytics", "ok:-2"}, "--analytics"},
                                         {{"--ads", "fill=sometimes"}, "--ads: fill"},
                                         {{"--ads", "latency=-1"}, "--ads: latency"},
                                         {{"--ads", "watch=early,colour=red"}, "--ads: colour"},
                                         {{"--ads"}, "needs a value"},
                                         {{"--bot", "--report", "r.txt"}, ".html or .json"},
                                         {{"--headless", "--report", "r.html"}, "--report needs --bot"},
                                         {{"--bot", "--bot-aim", "8"}, "--bot-aim needs scene units"},
                                         {{"--headless", "--bot-aim", "1"}, "--bot-aim needs --bot"},
                                         {{"--headless", "--ad-faults"}, "--ad-faults needs --bot"},
                                         {{"--crawl"}, "--crawl needs --headless"},
                                         {{"--bot", "--crawl"}, "--crawl and --bot cannot drive the game together"},
                                         {{"--headless", "--allow", "a.txt"}, "--allow needs --crawl"},
                                         {{"--headless", "--crawl", "--start", "fresh"}, "--start needs --crawl-starts"},
                                         {{"--headless", "--crawl", "--jobs", "0"}, "--jobs needs a whole number >= 1"}}) {
    CommandLine cl;
    std::string err;
    // Each row needs at least one argument, because the failure message reads args[0].
    EXPECT_FALSE(Parse(c.args, cl, err)) << c.args[0];
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}

TEST(CommandLineTest, TheWindowRunTakesItsSizeScreenshotAndAutoplay) {
  CommandLine cl;
  std::string err;
  ASSERT_TRUE(Parse({"--window", "360x640", "--screenshot", "a.png", "--frames", "30", "--autoplay"}, cl, err)) << err;
  EXPECT_FALSE(cl.headless);
  EXPECT_EQ(cl.windowWidth, 360);
  EXPECT_EQ(cl.windowHeight, 640);
  EXPECT_EQ(cl.screenshot, "a.png");
  EXPECT_TRUE(cl.autoplay);
  CommandLine bot;
  // A plain --bot must switch headless on by itself; the window run above, parsed without either
  // option, leaves it off.
  ASSERT_TRUE(Parse({"--bot"}, bot, err)) << err;
  EXPECT_TRUE(bot.headless);  // the bot steps the game itself
  CommandLine script;
  ASSERT_TRUE(Parse({"--script", "a.scn", "--window", "1280x720"}, script, err)) << err;
  EXPECT_FALSE(script.headless) << "a script plays in the window unless told otherwise";
  EXPECT_EQ(script.windowWidth, 1280);
}

TEST(CommandLineTest, SetTakesWholeNumbersAsIntegersAndAnythingElseAsText) {
  struct Case {
    const char* arg;
    const char* key;
    // The variant compares type as well as value, so a 5 stored as the text "5" would not pass for
    // the integer 5.
    std::variant<int32_t, std::string> value;
  };
  // A value is an integer only if the whole of it is one, with an optional sign: "+7" gives 7, but
  // "5a", "1.5" and a lone "-" stay text. The split is at the first equals sign, so "X=a=b" gives
  // key X and value "a=b". An empty value is allowed and is text.
  for (const Case& c : std::vector<Case>{{"LEVEL=5", "LEVEL", 5},
                                         {"GOLD=-20", "GOLD", -20},
                                         {"GOLD=+7", "GOLD", 7},
                                         {"GOLD=2147483647", "GOLD", 2147483647},
                                         {"NAME=Ann Lee", "NAME", std::string("Ann Lee")},
                                         {"X=5a", "X", std::string("5a")},
                                         {"X=1.5", "X", std::string("1.5")},
                                         {"X=-", "X", std::string("-")},
                                         {"X=a=b", "X", std::string("a=b")},
                                         {"X=", "X", std::string("")}}) {
    CommandLine cl;
    std::string err;
    ASSERT_TRUE(Parse({"--set", c.arg}, cl, err)) << c.arg << ": " << err;
    ASSERT_EQ(cl.settings.size(), 1u);
    EXPECT_EQ(cl.settings[0].key, c.key) << c.arg;
    EXPECT_EQ(cl.settings[0].value, c.value) << c.arg;
  }
  // A missing equals sign and an empty key are errors. So is a whole number outside 32 bits:
  // 2147483647 was accepted above, 2147483648 is refused, and neither it nor the large negative
  // one is quietly kept as text.
  for (const char* bad : {"LEVEL", "=5", "GOLD=2147483648", "GOLD=-99999999999"}) {
    CommandLine cl;
    std::string err;
    EXPECT_FALSE(Parse({"--set", bad}, cl, err)) << bad;
    EXPECT_NE(err.find("--set"), std::string::npos) << err;
  }
}

TEST(CommandLineTest, SettingsAreWrittenInOrderWithTheirTypes) {
  sph::Prefs::OpenInMemory();
  CommandLine cl;
  std::string err;
  // LEVEL is given twice on purpose: settings are applied in the order given, so the 6 must
  // overwrite the 5. "007x" has a letter at the end and is therefore stored as a string.
  ASSERT_TRUE(Parse({"--set", "LEVEL=5", "--set", "PATHCREATORID=3", "--set", "LEVEL=6", "--set", "TAG=007x"}, cl, err))
      << err;
  // The store has to be open before this call and stay open until the values are read back.
  sph_app::ApplyPrefSettings(cl.settings);
  EXPECT_EQ(sph::Prefs::GetInt("LEVEL", 0), 6);
  EXPECT_EQ(sph::Prefs::GetInt("PATHCREATORID", 0), 3);
  EXPECT_EQ(sph::Prefs::GetString("TAG", ""), "007x");
  sph::Prefs::Close();
}

}  // namespace
