/*
 * Drives the AnalyticsSdk statics through an Engine stepped by hand: first the dependency check,
 * then event logging to memory and to a file of JSON lines. A check's outcome, delay and thread
 * come from Configure, and its answer arrives through a callback, so the tests record which frame
 * or thread the callback ran on. Logged events are read back twice, as LoggedEvents and as lines
 * of the file. SDK settings and events outlive a single test, so the fixture resets them on both
 * sides. The last test stands apart and checks the text form of the configuration.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WallClock.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace fs = std::filesystem;
using sph::AnalyticsDependencyStatus;
using sph::AnalyticsSdk;

namespace {

// Resetting in the constructor as well as the destructor means a test starts from defaults even if
// code outside this fixture used the SDK before it.
struct AnalyticsSdkTest : ::testing::Test {
  AnalyticsSdkTest() {
    sph::Log::SetEcho(false);
    AnalyticsSdk::Reset();
  }
  ~AnalyticsSdkTest() override { AnalyticsSdk::Reset(); }
};

struct CheckCase {
  AnalyticsDependencyStatus outcome;
  double delay;
  float timeScale;
  // Worked out as delay over frame length: 0.5 s at 0.1 s a frame gives frame 5, and 2.0 s gives
  // frame 20. A delay of 0 still gives frame 1, because the callback must not run inside the call
  // that asks for the check.
  int completionFrame;  // frames of 0.1 s real time
};

TEST_F(AnalyticsSdkTest, DependencyCheckCompletesFromTheFrameLoopAfterItsRealTimeDelay) {
  const CheckCase cases[] = {
      {AnalyticsDependencyStatus::Available(), 0.5, 1.0f, 5},
      // Real time, not game time: a frozen game still completes the check.
      {AnalyticsDependencyStatus::Failure("UnavailableMissing"), 2.0, 0.0f, 20},
      {AnalyticsDependencyStatus::Failure(""), 0.0, 1.0f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome.name + " after " + std::to_string(c.delay));
    sph::Engine engine;
    engine.Clock().timeScale = c.timeScale;
    AnalyticsSdk::Configure({c.outcome, c.delay, false});
    // Each answer is stored with the frame it came on, so one list proves both the timing and the
    // number of answers.
    std::vector<std::pair<uint64_t, AnalyticsDependencyStatus>> calls;
    AnalyticsSdk::CheckAndFixDependenciesAsync(
        [&](const AnalyticsDependencyStatus& s) { calls.push_back({sph::Time::frameCount(), s}); });
    EXPECT_TRUE(calls.empty()) << "completed inside the call";
    // The ten frames past the expected one would expose a second callback; the size check below
    // accepts exactly one.
    engine.RunFrames(c.completionFrame + 10, 0.1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, static_cast<uint64_t>(c.completionFrame));
    EXPECT_EQ(calls[0].second.available, c.outcome.available);
    // Failure("") has already turned its empty name into UnavailableOther when the case table is
    // built, so the comparison uses the replaced name and not an empty one.
    EXPECT_EQ(calls[0].second.name, c.outcome.available ? "Available" : c.outcome.name);
  }
  EXPECT_EQ(AnalyticsDependencyStatus::Failure("").name, "UnavailableOther");
}

TEST_F(AnalyticsSdkTest, WorkerThreadCompletionArrivesOnAnotherThread) {
  sph::Engine engine;
  // The third setting moves completion to a worker thread. No frames are run in this test, so the
  // answer cannot depend on the frame loop.
  AnalyticsSdk::Configure({AnalyticsDependencyStatus::Available(), 0.01, true});
  std::mutex m;
  std::condition_variable cv;
  // Shared between the two threads: the callback writes it and the wait below reads it, both while
  // holding m.
  std::optional<std::thread::id> thread;
  AnalyticsSdk::CheckAndFixDependenciesAsync([&](const AnalyticsDependencyStatus& s) {
    std::lock_guard lock(m);
    // A failed check leaves the optional empty, so the wait times out and the test fails instead
    // of accepting a wrong outcome.
    if (s.available) thread = std::this_thread::get_id();
    cv.notify_all();
  });
  std::unique_lock lock(m);
  // The predicate is tested before sleeping, so an answer that came before this thread took the
  // lock is not missed. Ten seconds is only a ceiling for a 0.01 s delay.
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return thread.has_value(); }));
  EXPECT_NE(*thread, std::this_thread::get_id());
}

TEST_F(AnalyticsSdkTest, PendingChecksEndUnansweredWithTheirEngine) {
  // Atomic because in the worker round a callback could come from another thread.
  std::atomic<int> calls{0};
  const auto start = std::chrono::steady_clock::now();
  for (bool worker : {false, true}) {
    // Scoped to the loop body: the engine is destroyed at the end of each round while its check is
    // still pending, once for the frame loop and once for the worker.
    sph::Engine engine;
    // Sixty seconds is far more than three frames cover, and twice the 30 s limit checked at the
    // end, so sitting out even one worker delay would break that limit.
    AnalyticsSdk::Configure({AnalyticsDependencyStatus::Available(), 60.0, worker});
    AnalyticsSdk::CheckAndFixDependenciesAsync([&](const AnalyticsDependencyStatus&) { ++calls; });
    engine.RunFrames(3);
  }
  EXPECT_EQ(calls.load(), 0);
  // The worker was woken, not waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// No Engine is built here, so no frame loop could deliver a late answer. The callback has to run
// before CheckAndFixDependenciesAsync returns, which is why the result is examined straight after
// the call.
TEST_F(AnalyticsSdkTest, WithoutAnEngineTheCheckFailsAtOnce) {
  sph::LogCapture log;
  std::optional<AnalyticsDependencyStatus> got;
  AnalyticsSdk::CheckAndFixDependenciesAsync([&](const AnalyticsDependencyStatus& s) { got = s; });
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->available);
  EXPECT_EQ(got->name, "NoEngine");
  EXPECT_TRUE(log.Contains(sph::LogLevel::Error, "NoEngine"));
}

// A fresh directory for one test, removed with its contents when the object goes out of scope,
// including when an ASSERT leaves the test early.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer; a
    // temporary or a constant string would not do.
    std::string tmpl = (fs::temp_directory_path() / "sphaera-analytics-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

// Returns the lines without their newline characters. A file that cannot be opened gives an empty
// list, which the callers' size checks then catch.
std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(AnalyticsSdkTest, EventsAreKeptInOrderAndAppendedAsJsonLines) {
  TempDir dir;
  // One line is put in the file before the SDK opens it, to prove that SetLogFile appends and does
  // not truncate. The unnamed stream closes at the end of its statement, so the line is on disk by
  // then.
  const fs::path file = AnalyticsSdk::LogFileIn(dir.path);
  { std::ofstream(file) << "{\"earlier\":true}\n"; }
  // A clock moved by hand makes the unix field exact: Advance(3) takes 1767225600 to 1767225603,
  // however long the test really takes.
  auto clock = std::make_shared<sph::ManualWallClock>(1'767'225'600);
  sph::WallClock::Use(clock);
  sph::Engine engine;
  sph::LogCapture log;
  ASSERT_TRUE(AnalyticsSdk::SetLogFile(file));
  EXPECT_EQ(AnalyticsSdk::LogFile(), file);

  // Two frames of 0.25 s put the first event at frame 2 and 0.5 s; the third frame puts the next
  // at 0.75 s. Quarters are exact in binary, so the JSON text can be compared literally.
  engine.RunFrames(2, 0.25);
  AnalyticsSdk::LogEvent("page_home", {{"m_name", "show"}, {"level", "7"}});
  clock->Advance(3);
  engine.RunFrames(1, 0.25);
  AnalyticsSdk::LogEvent("click_shop_btn");
  AnalyticsSdk::LogEvent("");  // refused
  AnalyticsSdk::LogEvent("odd", {{"v", "bad\xff"}});
  // The clock is installed for the whole process, so it is withdrawn before the ASSERTs below, any
  // of which could end the test early.
  sph::WallClock::Use(nullptr);

  const auto events = AnalyticsSdk::LoggedEvents();
  // Four calls leave three events, since the nameless one is refused. The file holds four lines
  // because the earlier one is still there.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "page_home");
  EXPECT_EQ(events[0].parameters, (std::vector<AnalyticsSdk::Parameter>{{"m_name", "show"}, {"level", "7"}}));
  EXPECT_EQ(events[0].frame, 2u);
  EXPECT_DOUBLE_EQ(events[0].realSeconds, 0.5);
  EXPECT_EQ(events[0].unixSeconds, 1'767'225'600);
  EXPECT_EQ(events[1].name, "click_shop_btn");
  EXPECT_TRUE(events[1].parameters.empty());
  EXPECT_EQ(events[1].frame, 3u);
  EXPECT_EQ(events[1].unixSeconds, 1'767'225'603);
  EXPECT_TRUE(log.Contains(sph::LogLevel::Error, "without a name"));

  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "{\"earlier\":true}");
  // Parameters are written as an array of pairs, which keeps the order they were passed in;
  // comparing the whole text also fixes the order of the keys.
  EXPECT_EQ(lines[1], R"({"t":0.5,"unix":1767225600,"event":"page_home","params":[["m_name","show"],["level","7"]]})");
  EXPECT_EQ(lines[2], R"({"t":0.75,"unix":1767225603,"event":"click_shop_btn","params":[]})");
  // Bytes that are not UTF-8 are replaced; the line stays valid JSON.
  auto odd = nlohmann::json::parse(lines[3]);
  // The three bytes are the UTF-8 form of U+FFFD, the Unicode replacement character, standing in
  // for the single byte 0xFF.
  EXPECT_EQ(odd["params"][0][1], "bad\xEF\xBF\xBD");

  AnalyticsSdk::ClearLoggedEvents();
  EXPECT_TRUE(AnalyticsSdk::LoggedEvents().empty());
}

TEST_F(AnalyticsSdkTest, EveryEventCarriesTheUserPropertiesSetWhenItWasLogged) {
  TempDir dir;
  const fs::path file = AnalyticsSdk::LogFileIn(dir.path);
  sph::Engine engine;
  ASSERT_TRUE(AnalyticsSdk::SetLogFile(file));
  AnalyticsSdk::LogEvent("before");
  AnalyticsSdk::SetUserProperty("first_level", "second");
  AnalyticsSdk::LogEvent("page_home", {{"level", "1"}});
  AnalyticsSdk::SetUserProperty("first_level", "follow");  // a later value replaces it
  AnalyticsSdk::LogEvent("changed");
  AnalyticsSdk::SetUserProperty("first_level", "");  // an empty value removes it
  AnalyticsSdk::LogEvent("after");

  const auto events = AnalyticsSdk::LoggedEvents();
  ASSERT_EQ(events.size(), 4u);
  using P = std::vector<AnalyticsSdk::Parameter>;
  // An event holds the properties as they were when it was logged, so setting one later does not
  // reach back into events[0], and removing it does not empty events[1] or events[2].
  EXPECT_EQ(events[0].userProperties, P{});
  EXPECT_EQ(events[1].userProperties, (P{{"first_level", "second"}}));
  EXPECT_EQ(events[2].userProperties, (P{{"first_level", "follow"}}));
  EXPECT_EQ(events[3].userProperties, P{});
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 4u);
  // With no properties set the "user" key is left out altogether, not written as an empty object.
  EXPECT_FALSE(nlohmann::json::parse(lines[0]).contains("user"));
  EXPECT_EQ(nlohmann::json::parse(lines[1])["user"], nlohmann::json({{"first_level", "second"}}));
  EXPECT_EQ(nlohmann::json::parse(lines[1])["params"], nlohmann::json::parse(R"([["level","1"]])"));
  EXPECT_FALSE(nlohmann::json::parse(lines[3]).contains("user"));
}

TEST_F(AnalyticsSdkTest, AnUnusableLogFileKeepsEventsInMemory) {
  TempDir dir;
  sph::LogCapture log;
  // The parent directory "missing" was never created, so the open fails. LogFile then stays empty,
  // and events go to memory alone.
  EXPECT_FALSE(AnalyticsSdk::SetLogFile(dir.path / "missing" / "analytics.jsonl"));
  EXPECT_TRUE(log.Contains(sph::LogLevel::Error, "cannot open"));
  EXPECT_TRUE(AnalyticsSdk::LogFile().empty());
  AnalyticsSdk::LogEvent("level_up", {{"value", "8"}});
  ASSERT_EQ(AnalyticsSdk::LoggedEvents().size(), 1u);

  // Writes that fail later (a full disk) close the file with one error.
  if (fs::exists("/dev/full")) {
    // On Linux this device opens normally but refuses writes with a "no space" error, so
    // SetLogFile succeeds and the failure shows only when an event is written.
    ASSERT_TRUE(AnalyticsSdk::SetLogFile("/dev/full"));
    log.Clear();
    AnalyticsSdk::LogEvent("a");
    AnalyticsSdk::LogEvent("b");
    // Event "a" hits the failed write and closes the file, so "b" has no file to write to and adds
    // no second error.
    EXPECT_EQ(log.Count("failed"), 1u);
    EXPECT_TRUE(AnalyticsSdk::LogFile().empty());
    // Losing the file loses no events in memory: "level_up", "a" and "b" are all there.
    EXPECT_EQ(AnalyticsSdk::LoggedEvents().size(), 3u);
  }
}

}  // namespace

namespace {

TEST(AnalyticsConfigText, ReadsOutcomeDelayAndThread) {
  // The defaults let a refused row give just its text and false, as the other fields are not
  // compared for it.
  struct Case {
    const char* text;
    bool ok;
    bool available = false;
    const char* status = "";
    double delay = 0.0;
    bool thread = false;
  };
  // The delay is 0.5 s when none is given. After "fail", a single field such as 1.5 is read as the
  // delay, while two fields are a status name and then the delay. A ",thread" suffix asks for the
  // worker thread. Negative or non-numeric delays, unknown outcomes, a surplus field after "ok"
  // and empty text are refused.
  const Case cases[] = {
      {"ok", true, true, "Available", 0.5, false},
      {"ok:2", true, true, "Available", 2.0, false},
      {"fail", true, false, "UnavailableOther", 0.5, false},
      {"fail:1.5", true, false, "UnavailableOther", 1.5, false},
      {"fail:UnavailableMissing:0", true, false, "UnavailableMissing", 0.0, false},
      {"ok:0.25,thread", true, true, "Available", 0.25, true},
      {"ok:-1", false}, {"ok:soon", false}, {"maybe", false}, {"ok:1:2", false}, {"", false},
  };
  for (const Case& c : cases) {
    // Built anew for each row, so a setting left by one text cannot make the next row pass.
    sph::AnalyticsSdk::Config cfg;
    std::string error;
    ASSERT_EQ(sph::AnalyticsSdk::ParseConfig(c.text, cfg, error), c.ok) << c.text << " " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(cfg.checkOutcome.available, c.available) << c.text;
    EXPECT_EQ(cfg.checkOutcome.name, c.status) << c.text;
    EXPECT_DOUBLE_EQ(cfg.checkDelaySeconds, c.delay) << c.text;
    EXPECT_EQ(cfg.completeOnWorkerThread, c.thread) << c.text;
  }
}

}  // namespace
