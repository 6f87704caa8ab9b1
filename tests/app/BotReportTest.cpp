/*
 * Checks the bot's run report against figures worked out by hand and against a real run. Made-up
 * level results and analytics events go into a BotReport, whose records, JSON and rendered page
 * are searched for the expected values. The last test runs the headless bot, parses the level
 * lines it prints and compares them one by one with the JSON file the same run wrote. Results have
 * to be added in play order, because the gold paid for a level is its total less the total before
 * it.
 */
#include "app/BotReport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "app/BotReportPage.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

namespace sph_app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Event = sph::AnalyticsSdk::LoggedEvent;

// A null value leaves the m_value parameter out altogether instead of adding an empty one, which
// is how a page without a detail is told apart.
Event Page(const char* name, const char* action, const char* value = nullptr) {
  Event e;
  e.name = name;
  e.parameters.push_back({"m_name", action});
  if (value) e.parameters.push_back({"m_value", value});
  return e;
}

// seconds is derived from the level number, so level 6 lasts 60 s and level 7 lasts 70 s; the
// expected mean of 65 rests on that.
BotLevelResult Result(int level, int course, bool won, int value, int gold) {
  BotLevelResult r;
  r.level = level;
  r.course = course;
  r.won = won;
  r.ballValue = value;
  r.gold = gold;
  r.seconds = 10.0 * level;
  return r;
}

TEST(BotReportTest, FailCausesAdFlowsAndGoldComeFromWhatTheLevelReported) {
  // The run starts at 100 gold. The five losses end at 100 and pay nothing, the win ending at 160
  // pays 60, and the one ending at 230 pays 70.
  BotReport report(100);
  struct Case {
    const char* reason;  // the fail page's m_value; nullptr: no fail page reported
    const char* cause;
  } fails[] = {{"kill", "stone"}, {"water", "water"}, {"score", "score"}, {"fell", "unknown"}, {nullptr, "unknown"}};
  int level = 1;
  // Each loss is a level of its own with at most one event, so a wrong cause points at one reason.
  // "kill" is reported as stone, while "fell" and a missing fail page both come out as unknown.
  for (const Case& c : fails) {
    std::vector<Event> events;
    if (c.reason) events.push_back(Page("page_fail", "show", c.reason));
    report.Add(Result(level++, 8, false, 4, 100), "MainScene", events);
  }
  Event hit;
  hit.name = "touch_obstacle";
  // This level goes through the whole reward flow: shown, tapped, rewarded. The next one only
  // shows the page, so course 9 counts triple_shown 2 but triple_taken and triple_rewarded 1.
  report.Add(Result(level++, 9, true, 64, 160), "MainScene",
             {hit, hit, Page("page_finish", "show"), Page("page_finish", "tap_reward"),
              Page("page_finish", "show_reward_success")});
  report.Add(Result(level++, 9, true, 128, 230), "SecondScene", {Page("page_finish", "show")});

  const auto& records = report.Records();
  for (size_t i = 0; i < std::size(fails); ++i) EXPECT_EQ(records[i].failCause, fails[i].cause) << i;
  EXPECT_EQ(records[5].failCause, "");
  EXPECT_EQ(records[5].goldPaid, 60);
  EXPECT_EQ(records[6].goldPaid, 70);
  EXPECT_EQ(records[5].sawHits, 2);

  const json j = report.ToJson();
  ASSERT_EQ(j["courses"].size(), 2u);
  const json& c8 = j["courses"][0];
  EXPECT_EQ(c8["course"], 8);
  EXPECT_EQ(c8["attempts"], 5);
  EXPECT_EQ(c8["wins"], 0);
  EXPECT_EQ(c8["fails"], json({{"stone", 1}, {"water", 1}, {"score", 1}, {"unknown", 2}}));
  // The loss without a fail page still counts as an attempt, but it showed no skip offer, hence 4
  // and not 5.
  EXPECT_EQ(c8["adFlows"]["skip_shown"], 4);
  // Losses do not enter the finishing time, so a course without a win gives null, not zeros.
  EXPECT_TRUE(c8["secondsToFinish"].is_null());
  const json& c9 = j["courses"][1];
  EXPECT_EQ(c9["winRate"], 1.0);
  EXPECT_EQ(c9["ballValues"], json({{"64", 1}, {"128", 1}}));
  EXPECT_EQ(c9["adFlows"]["triple_shown"], 2);
  EXPECT_EQ(c9["adFlows"]["triple_taken"], 1);
  EXPECT_EQ(c9["adFlows"]["triple_rewarded"], 1);
  EXPECT_EQ(c9["secondsToFinish"], json({{"mean", 65.0}, {"min", 60.0}, {"max", 70.0}}));
  ASSERT_EQ(j["scenes"].size(), 2u);
  EXPECT_EQ(j["scenes"][0]["scene"], "MainScene");
  EXPECT_EQ(j["scenes"][0]["attempts"], 6);
  EXPECT_EQ(j["run"]["goldPaid"], 130);
  // One total per level; the starting 100 has no entry of its own, and 230 - 100 gives the 130
  // paid.
  EXPECT_EQ(j["run"]["goldOverLevels"], json({100, 100, 100, 100, 100, 160, 230}));
}

TEST(BotReportTest, TheValueChartPutsTheBallValueOnItsAxis) {
  BotReport report;
  report.Add(Result(1, 0, true, 256, 80), "MainScene", {});
  report.Add(Result(2, 0, true, 256, 80), "MainScene", {});
  report.Add(Result(3, 1, true, 64, 20), "MainScene", {});
  report.Add(Result(4, 1, false, 8, 0), "MainScene", {});
  const std::string page = BotReportPage::Render(report.ToJson());
  const size_t at = page.find("Ball value at the finish");
  ASSERT_NE(at, std::string::npos);
  const std::string chart = page.substr(at, page.find("</svg>", at) - at);
  // The axis counts in ball values, doubling, up to the largest met.
  const auto tick = [&](int v) { return chart.find("text-anchor=\"end\">" + std::to_string(v) + "</text>") != std::string::npos; };
  // No run ended with 4 or 128. Their ticks must still be there, because the axis doubles all the
  // way from 2 to 256.
  for (int v : {2, 4, 64, 128, 256}) EXPECT_TRUE(tick(v)) << v;
  EXPECT_FALSE(tick(512));
  EXPECT_FALSE(tick(1));
  EXPECT_FALSE(tick(0));
  // One dot per course and value, with its wins; a lost run has none.
  EXPECT_NE(chart.find("course 0: 2 wins with 256"), std::string::npos);
  EXPECT_NE(chart.find("course 1: 1 win with 64"), std::string::npos);
  EXPECT_EQ(chart.find("with 8<"), std::string::npos);
}

TEST(BotReportTest, ThePageNeedsNoNetworkAndEscapesText) {
  BotReport report;
  report.Add(Result(1, 8, true, 512, 90), "<Main&Scene>", {});
  const std::string page = BotReportPage::Render(report.ToJson());
  EXPECT_NE(page.find("<svg"), std::string::npos);
  EXPECT_NE(page.find("&lt;Main&amp;Scene&gt;"), std::string::npos);
  EXPECT_EQ(page.find("<Main&Scene>"), std::string::npos);
  for (const char* fetch : {"src=", "href=", "url(", "@import", "<script"})
    EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
  std::string error;
  EXPECT_FALSE(report.Write("report.txt", error));
  EXPECT_NE(error.find(".html or .json"), std::string::npos);
}

// One "scene S level L course C won|lost V [skipped] gold G paid P" line the bot prints.
struct Line {
  int level = 0, course = 0, value = 0, gold = 0, paid = 0;
  bool won = false;
};

// Keeps the lines that have every keyword in its place and drops the rest silently. A change in
// the printed format therefore shows up as a wrong line count in the caller, not as an error here.
std::vector<Line> ParseLines(const std::string& out) {
  std::vector<Line> lines;
  std::istringstream in(out);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    std::string sceneWord, scene, level, course, outcome, gold, paid;
    if (!(words >> sceneWord >> scene) || sceneWord != "scene") continue;
    Line l;
    if (!(words >> level >> l.level >> course >> l.course >> outcome >> l.value >> gold) || level != "level") continue;
    // "skipped" stands where "gold" is expected, so one more word is read to bring the stream back
    // in step.
    if (gold == "skipped") words >> gold;
    if (gold == "gold" && words >> l.gold >> paid >> l.paid && paid == "paid") {
      l.won = outcome == "won";
      lines.push_back(l);
    }
  }
  return lines;
}

// A short seeded run with an unsteady aim, so it both wins and loses: the
// report must say what the printed lines say.
TEST(BotReportTest, ASeededRunsReportMatchesItsPrintedLines) {
  // The process id keeps test processes running side by side apart; clearing the directory first
  // removes saved data that would change the seeded run.
  const fs::path dir = fs::temp_directory_path() / ("sph_report_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string reportFile = (dir / "report.json").string();
  const std::string data = (dir / "data").string();
  // argv only points into data and reportFile, so both strings must stay alive and unchanged until
  // parsing is done.
  const std::vector<const char*> argv = {"sphaera", "--headless", "--bot", "--levels", "8", "--seed", "4",
                                         "--bot-aim", "3", "--quiet", "--data-dir", data.c_str(),
                                         "--report", reportFile.c_str()};
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cl, error)) << error;
  testing::internal::CaptureStdout();
  const int code = RunHeadless(cl);
  const std::vector<Line> lines = ParseLines(testing::internal::GetCapturedStdout());
  ASSERT_EQ(code, 0);

  std::ifstream in(reportFile);
  ASSERT_TRUE(in) << reportFile;
  const json report = json::parse(in);
  const json& levels = report["levels"];
  ASSERT_EQ(levels.size(), lines.size());
  EXPECT_EQ(report["run"]["firstLevel"], "follow") << "the run names its first-level variant";
  // The run starts from an empty data directory with no gold, so the first level's pay equals its
  // total, and at the end the whole pay equals the last total.
  int wins = 0, losses = 0, lastGold = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("attempt " + std::to_string(i + 1));
    EXPECT_EQ(levels[i]["level"], lines[i].level);
    EXPECT_EQ(levels[i]["course"], lines[i].course);
    EXPECT_EQ(levels[i]["won"], lines[i].won);
    EXPECT_EQ(levels[i]["ballValue"], lines[i].value);
    EXPECT_EQ(levels[i]["gold"], lines[i].gold);
    EXPECT_EQ(levels[i]["goldPaid"], lines[i].gold - lastGold);
    EXPECT_EQ(levels[i]["goldPaid"], lines[i].paid);
    EXPECT_EQ(report["run"]["goldOverLevels"][i], lines[i].gold);
    if (lines[i].won) {
      EXPECT_GT(levels[i]["seconds"].get<double>(), 5.0);
      EXPECT_TRUE(levels[i]["failCause"].is_null());
    } else {
      // Every loss has a cause the game reported.
      EXPECT_NE(levels[i]["failCause"], "unknown");
    }
    lastGold = lines[i].gold;
    (lines[i].won ? wins : losses) += 1;
  }
  // Without at least one win and one loss, a branch of the loop above would have checked nothing.
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0) << "the fixture's seed should lose a level";
  const json& run = report["run"];
  EXPECT_EQ(run["attempts"], lines.size());
  EXPECT_EQ(run["wins"], wins);
  EXPECT_EQ(run["goldPaid"], lastGold);
  // The causes must add up to the losses, so a loss counted twice or under no cause is noticed.
  int fails = 0;
  for (const auto& [cause, n] : run["fails"].items()) fails += n.get<int>();
  EXPECT_EQ(fails, losses);
  int attempts = 0;
  for (const auto& c : report["courses"]) attempts += c["attempts"].get<int>();
  EXPECT_EQ(attempts, static_cast<int>(lines.size()));
  // Level 1 is played in the follow scene, the rest in the runner.
  ASSERT_EQ(report["scenes"].size(), 2u);
  std::set<std::string> scenes;
  for (const auto& sc : report["scenes"]) scenes.insert(sc["scene"].get<std::string>());
  EXPECT_EQ(scenes, (std::set<std::string>{"FollowScene", "MainScene"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sph_app
