/*
 * Drives a FirebaseManager frame by frame against an analytics service whose dependency check ends
 * in a chosen way after a chosen delay. Reports made before readiness collect in eventList, and a
 * timer named by CHECK_METHOD first ticks at about 1 s and then every 3 s, sending one entry per
 * tick once isReady is set. What was sent is read back from the static AnalyticsSdk, so that state
 * is reset around each reporter test, and MakeReporter configures the outcome before it adds the
 * component. The last test compares the event name catalogue with a written list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "core/Constants.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdk/AnalyticsCheckScheduler.h"
#include "platform/sdk/AnalyticsSdk.h"

using sph::AnalyticsDependencyStatus;
using sph::AnalyticsSdk;

namespace {

constexpr double DT = 0.02;  // seconds of real (and game) time per frame

// Takes the dictionary by value so that a braced list converts at the call; make_shared could not
// deduce its type from the braces. The order of the pairs matters, as the sent parameters are
// compared in the order written.
FirebaseManager::DictionaryPtr Dic(FirebaseManager::Dictionary d) {
  return std::make_shared<FirebaseManager::Dictionary>(std::move(d));
}

// The log echo, the analytics service and Constants::MODE are process-wide, so the constructor
// puts them in a known state and the destructor sets the latter two again; otherwise one test's
// events or settings would reach the next.
struct ReporterFixture : ::testing::Test {
  ReporterFixture() {
    sph::Log::SetEcho(false);
    AnalyticsSdk::Reset();
    Constants::MODE = Constants::DEBUG_MODE::DEV;
  }
  ~ReporterFixture() override {
    Constants::MODE = Constants::DEBUG_MODE::PROD;
    AnalyticsSdk::Reset();
  }

  // A reporter whose dependency check ends with `outcome` `delay` seconds after its start.
  FirebaseManager* MakeReporter(AnalyticsDependencyStatus outcome, double delay, bool close = false,
                                bool worker = false) {
    // The outcome has to be in place before the component exists, because the reporter may start
    // its check at any point after that.
    AnalyticsSdk::Configure({std::move(outcome), delay, worker});
    auto* r = sph::CreateObject("Firebase")->AddComponent<FirebaseManager>();
    // Set after AddComponent but before any frame has run, so closing a reporter this way works
    // only while the flag is read no earlier than that.
    r->isClose = close;
    return r;
  }

  static std::vector<std::string> SentNames() {
    std::vector<std::string> names;
    for (const auto& e : AnalyticsSdk::LoggedEvents()) names.push_back(e.name);
    return names;
  }

  // Declared before the engine, so it is built first and destroyed last and is there for what the
  // engine logs at either end.
  sph::LogCapture log;
  sph::Engine engine;
};

TEST_F(ReporterFixture, BacklogDrainsOnePerTickOldestFirstThenTheTimerStops) {
  // Ready at 2 s, with ticks at about 1, 4, 7, 10, 13 and 16 s: the first finds five queued
  // reports but no readiness, and the other five send one each.
  FirebaseManager* r = MakeReporter(AnalyticsDependencyStatus::Available(), 2.0);
  EXPECT_EQ(FirebaseManager::instance.Get(), r);
  r->RepoetEvent("e0", Dic({{"b", "2"}, {"a", "1"}}));
  r->RepoetEvent("e1");
  r->RepoetEvent("e2", Dic({}));
  r->RepoetEvent("e3", Dic({{"k", "v"}}));
  r->RepoetEvent("e4");
  EXPECT_EQ(r->eventList.size(), 5u);

  // Step until the timer is gone, noting the frame of the step that stopped it.
  uint64_t stoppedAt = 0;
  // The 30 s limit ends the loop if the timer never stops; stoppedAt then stays 0 and cannot match
  // the last event's frame.
  while (sph::Time::realtimeSinceStartup() < 30.0 && !stoppedAt) {
    engine.Frame(DT);
    if (!r->IsInvoking(FirebaseManager::CHECK_METHOD)) stoppedAt = sph::Time::frameCount();
  }
  const auto sent = AnalyticsSdk::LoggedEvents();
  ASSERT_EQ(sent.size(), 5u);
  const double expected[] = {4.0, 7.0, 10.0, 13.0, 16.0};
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].name, "e" + std::to_string(i));
    EXPECT_NEAR(sent[i].realSeconds, expected[i], 0.05) << sent[i].name;
  }
  // "b" stays ahead of "a", so parameters keep the order of insertion instead of being sorted by
  // key.
  EXPECT_EQ(sent[0].parameters, (std::vector<AnalyticsSdk::Parameter>{{"b", "2"}, {"a", "1"}}));
  EXPECT_TRUE(sent[1].parameters.empty());
  EXPECT_TRUE(sent[2].parameters.empty());
  // The timer stops in the same frame as the fifth send, not on a further tick at about 19 s that
  // would find the queue empty.
  EXPECT_EQ(stoppedAt, sent[4].frame);
  EXPECT_TRUE(r->isReady);
  EXPECT_EQ(r->app, AnalyticsSdk::DefaultApp());
  EXPECT_TRUE(log.Contains("【b=2】【a=1】"));
  EXPECT_TRUE(log.Contains("无参数"));

  // From now on every report goes out at once and nothing queues.
  r->RepoetEvent("late");
  EXPECT_EQ(SentNames().back(), "late");
  EXPECT_TRUE(r->eventList.empty());
}

TEST_F(ReporterFixture, AnEmptyQueueBeforeReadinessKeepsTheTimerTicking) {
  // No report before the first ticks: the queue is empty but the service is
  // not ready yet, so the timer must keep going for what comes later.
  FirebaseManager* r = MakeReporter(AnalyticsDependencyStatus::Available(), 6.0);
  engine.RunFor(5.0, DT);  // ticks at about 1 and 4 s found nothing to send
  ASSERT_FALSE(r->isReady);
  EXPECT_TRUE(r->IsInvoking(FirebaseManager::CHECK_METHOD));
  r->RepoetEvent("queued late");
  EXPECT_EQ(r->eventList.size(), 1u);
  engine.RunFor(3.0, DT);  // ready at 6 s, the tick at about 7 s sends it
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"queued late"}));
  EXPECT_NEAR(AnalyticsSdk::LoggedEvents()[0].realSeconds, 7.0, 0.05);
  EXPECT_FALSE(r->IsInvoking(FirebaseManager::CHECK_METHOD));
}

// A report made while ready is sent at once, even with older ones still queued, so the order of
// sending is not the order of reporting. Here "direct" goes at 3 s, and the ticks at about 4 and 7
// s send the other two.
TEST_F(ReporterFixture, AReportWhileReadyOvertakesTheQueue) {
  FirebaseManager* r = MakeReporter(AnalyticsDependencyStatus::Available(), 2.0);
  r->RepoetEvent("old1");
  r->RepoetEvent("old2");
  engine.RunFor(3.0, DT);  // ready, but the next tick is at about 4 s
  ASSERT_TRUE(r->isReady);
  r->RepoetEvent("direct", Dic({{"value", "8"}}));
  engine.RunFor(5.0, DT);
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"direct", "old1", "old2"}));
  EXPECT_NEAR(AnalyticsSdk::LoggedEvents()[0].realSeconds, 3.0, 0.05);
}

// Each case queues reports and expects them to stay queued. A closed reporter runs neither the
// timer nor the check; a failed one logs the failure once and keeps ticking without becoming
// ready.
TEST_F(ReporterFixture, ClosedOrFailedReportersNeverSend) {
  struct Case {
    const char* label;
    bool close;
    AnalyticsDependencyStatus outcome;
    bool worker;
  };
  const Case cases[] = {
      {"closed", true, AnalyticsDependencyStatus::Available(), false},
      {"failed", false, AnalyticsDependencyStatus::Failure("UnavailableUpdating"), false},
      {"failed on a thread", false, AnalyticsDependencyStatus::Failure("UnavailableMissing"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    sph::Engine e;
    AnalyticsSdk::ClearLoggedEvents();
    log.Clear();
    FirebaseManager* r = MakeReporter(c.outcome, 0.01, c.close, c.worker);
    r->RepoetEvent("a");
    r->RepoetEvent("b", Dic({{"k", "v"}}));
    // Run until the failure has been logged (a thread's completion takes wall time).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A closed reporter logs no failure, so its loop ends after one pass of 1 s. With a worker,
    // game time can run ahead of the thread, hence the short sleep and a limit in wall time.
    do {
      e.RunFor(1.0, DT);
      if (c.worker) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (!c.close && !log.Contains(c.outcome.name) && std::chrono::steady_clock::now() < giveUp);
    if (!c.close) {
      EXPECT_EQ(log.Count(c.outcome.name), 1u);
      EXPECT_TRUE(log.Contains(sph::LogLevel::Error, c.outcome.name));
    }
    // Dropping the first failure line lets the later count of 0 show that it is not logged again,
    // and leaves only the check lines of the next 9 s, where one tick every 3 s makes 3.
    log.Clear();
    e.RunFor(9.0, DT);
    r->RepoetEvent("c");
    EXPECT_TRUE(AnalyticsSdk::LoggedEvents().empty());
    EXPECT_FALSE(r->isReady);
    EXPECT_EQ(r->eventList.size(), 3u);
    if (c.close) {
      EXPECT_FALSE(r->IsInvoking(FirebaseManager::CHECK_METHOD));
      EXPECT_EQ(e.GetSystem<sph::AnalyticsCheckScheduler>(), nullptr) << "the service was started";
    } else {
      // Still ticking every 3 s, and the failure is not repeated.
      EXPECT_TRUE(r->IsInvoking(FirebaseManager::CHECK_METHOD));
      EXPECT_EQ(log.Count("缓存事件检查"), 3u);
      EXPECT_EQ(log.Count(c.outcome.name), 0u);
    }
  }
}

// The check completes on another thread, so the loop is limited by wall time and sleeps between
// frames to let it finish.
TEST_F(ReporterFixture, ReadinessFromAnotherThreadIsPickedUpByTheTimer) {
  FirebaseManager* r = MakeReporter(AnalyticsDependencyStatus::Available(), 0.01, false, true);
  r->RepoetEvent("queued");
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!r->isReady && std::chrono::steady_clock::now() < giveUp) {
    engine.Frame(DT);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(r->isReady);
  engine.RunFor(4.0, DT);
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"queued"}));
}

TEST_F(ReporterFixture, ADestroyedReporterHandsItsRoleAndQueueBack) {
  FirebaseManager* first = MakeReporter(AnalyticsDependencyStatus::Available(), 0.0);
  engine.Frame(DT);
  ASSERT_TRUE(first->isReady);
  // A second one (never ready) takes over as it is created and queues.
  FirebaseManager* second = MakeReporter(AnalyticsDependencyStatus::Available(), 60.0, false, true);
  EXPECT_EQ(FirebaseManager::instance.Get(), second);
  engine.Frame(DT);
  FirebaseManager::instance->RepoetEvent("while second", Dic({{"k", "v"}}));
  EXPECT_TRUE(AnalyticsSdk::LoggedEvents().empty());

  // No frame runs between the destruction and the checks: the event has to pass to the first
  // reporter and, as that one is ready, be sent with its parameters inside DestroyImmediate.
  sph::DestroyImmediate(second->gameObject());
  EXPECT_EQ(FirebaseManager::instance.Get(), first);
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"while second"}));
  EXPECT_EQ(AnalyticsSdk::LoggedEvents()[0].parameters, (std::vector<AnalyticsSdk::Parameter>{{"k", "v"}}));
}

TEST_F(ReporterFixture, AReactivatedReporterResumesDraining) {
  FirebaseManager* r = MakeReporter(AnalyticsDependencyStatus::Available(), 0.5);
  r->RepoetEvent("a");
  r->RepoetEvent("b");
  engine.RunFor(2.0, DT);  // ready at 0.5 s, "a" at about 1 s
  // Switched off at about 2 s, before the tick due at 4 s, which leaves "b" queued through the
  // inactive 10 s.
  r->gameObject()->SetActive(false);
  engine.RunFor(10.0, DT);
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"a"}));
  r->gameObject()->SetActive(true);
  // The timer starts afresh on reactivation with its first delay of about 1 s. Picking up the old
  // schedule, with 2 s left until its next tick, would not send "b" within 1.5 s.
  engine.RunFor(1.5, DT);
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(r->IsInvoking(FirebaseManager::CHECK_METHOD));
}

// The names are the game's analytics interface: a wrong or missing constant
// silently splits a report in the dashboards.
TEST(EventNameTest, CatalogueOfNames) {
  // Names in the catalogue's own order, compared index by index, so a name added to EventName
  // belongs at the same place here and changes the expected count.
  const std::string declared =
      "PAGE_GUIDE PAGE_LOADING_START PAGE_HOME PAGE_SHOP PAGE_FAIL PAGE_FINISH ADS_LOAD ADS_LOAD_SUCCESS "
      "ADS_LOAD_FAIL ADS_SHOW ADS_SHOW_SUCCESS ADS_SHOW_FAIL ADS_EARN_SUCCESS ADS_EARN_FAIL ADS_CLOSED ADS_PAID "
      "CHANNEL PURCHASE_NATIVE SIGN_UP TUTORIAL_COMPLETE PAGE_OPEN_SPLASH PAGE_OPEN_GAME PAGE_CLOSE_SPLASH "
      "PAGE_CLOSE_GAME CLICK_START_BTN CLICK_SETTING_BTN CLICK_PLAY_BTN CLICK_RETRY_BTN CLICK_NEXT_BTN "
      "TOUCH_OBSTACLE LEVEL_UP LEVEL_UP_STAR LEVEL_UP_RETRY LEVEL_FAIL PLAY_TIME LEVEL_SKIL SHOP_WATCH_AD "
      "LEVEL_FAIL_WATER LEVEL_FAIL_WATER_REVIVE NOT_REACH_MIN_LEVEL CLICK_SETTING_SOUND_BTN "
      "CLICK_SETTING_SCENE_BTN CLICK_SETTING_ROAD_BTN CLICK_SHOW_LEADERBOARD CLICK_SETTING_SOUND_OPEN_BTN "
      "CLICK_SETTING_SOUND_CLOSE_BTN CLICK_SETTING_VIBRATE_OPEN_BTN CLICK_SETTING_VIBRATE_CLOSE_BTN "
      "CLICK_SETTING_ROTE_BTN CLICK_SETTING_PRIVACY_POLICY_BTN CLICK_SETTING_TERMS_OF_USER_BTN CLICK_SHOP_BTN "
      "LEVEL_SECTION CLICK_RETRY_AGAIN_BTN CLICK_AD_CLOSE_INTERST AD_INTERST_SHOW AD_INTERST_SHOW_ERR "
      "AD_GUIDE_INTERST_SHOW AD_GUIDE_INTERST_SHOW_SUCCESS AD_GUIDE_INTERST_SHOW_ERR AD_GUIDE_INTERST_NOT_READY "
      "AD_LOADING_INTERST_SHOW AD_LOADING_INTERST_SHOW_SUCCESS AD_LOADING_INTERST_SHOW_ERR "
      "AD_LOADING_INTERST_NOT_READY AD_REWARD_SHOW AD_REWARD_SHOW_ERR AD_REWARD_CLOSE AD_REWARD_REVIVE "
      "AD_REWARD_X2_GOLD AD_REWARD_X3_GOLD AD_REWARD_WATCHAD_SHOW AD_REWARD_WATCHAD_SHOW_ERR "
      "AD_REWARD_WATCHAD_CLOSE AD_REWARD_WATCHAD_RECEIVE AD_REWARD_GOLD_SHOW AD_REWARD_GOLD_SHOW_ERR "
      "AD_REWARD_GOLD_CLOSE AD_REWARD_GOLD_RECEIVE AD_REWARD_REVIVE_SHOW AD_REWARD_REVIVE_SHOW_ERR "
      "AD_REWARD_REVIVE_CLOSE AD_REWARD_REVIVE_RECEIVE AD_REWARD_RETRY_SHOW AD_REWARD_RETRY_SHOW_ERR "
      "AD_REWARD_RETRY_SHOW_CLOSE AD_REWARD_RETRY_SHOW_RECEIVE CLICK_AD_NO_EXTRATIME_BTN CLICK_AD_HALTIME_BTN "
      "CLICK_AD_HALTIME_FAILD_BTN CLICK_AD_HALTIME_CLOSED_CONTINUE_GAME CLICK_AD_EXTRATIME_BTN PAGE_NEW_GAME_OPEN "
      "CLICK_NEW_GAME_PLAY PAGE_NEW_GAME_DEAD PAGE_NEW_GAME_LEVEL_UP CLICK_NEW_GAME_LEVEL_UP PAGE_START_GAME "
      "PAGE_PAUSE_GAME PAGE_OVER_GAME SHOW_HALF_TIME_AD_COUNT_DOWN_PAGE SHOW_HALF_TIME_AD_PAGE PAGE_RUNNING_PAUSE "
      "LEADER_BOARD_LOGIN LEADER_BOARD_SCORE RATE_US RATE_US_STAR MKEY VALUE MVALUE MNAME FOLLOWERS LEADTORS SEC "
      "PLAY_COUNTER AUTO MONEY EMAIL MOBILE GAME_NAME METHOD CURRENCY UID NEW RESULT ROUND SIZE TIME SOURCE ID "
      "VERSION SCORE OBSTACLE_COUNT MAP_ID SECTION STAR LEVEL REV_POINT REACH_MIN WALL_INDEX DEAD_COUNTER GOLD "
      "EXIT_GAME";
  // Constants expected to be flagged as belonging to an EventName object; the spot checks at the
  // end read UID and VERSION through such an object and another constant through the class.
  const std::set<std::string> perInstance{"PURCHASE_NATIVE", "SIGN_UP", "TUTORIAL_COMPLETE", "CLICK_START_BTN",
                                          "MONEY",           "EMAIL",   "MOBILE",            "GAME_NAME",
                                          "METHOD",          "CURRENCY", "UID",              "NEW",
                                          "SIZE",            "TIME",    "SOURCE",            "ID",
                                          "VERSION"};
  // Constants whose text is not simply their own name in lower case: LEVEL_SKIL would give
  // level_skil, but its value is level_skip.
  const std::map<std::string, std::string> unlike{
      {"CHANNEL", "city"},
      {"PURCHASE_NATIVE", "purchase"},
      {"LEVEL_SKIL", "level_skip"},
      {"CLICK_SETTING_SCENE_BTN", "click_setting_scene"},
      {"CLICK_SETTING_ROAD_BTN", "click_setting_road"},
      {"CLICK_AD_HALTIME_BTN", "click_ad_halftime_btn"},
      {"CLICK_AD_HALTIME_FAILD_BTN", "click_ad_halftime_faild_btn"},
      {"CLICK_AD_HALTIME_CLOSED_CONTINUE_GAME", "click_ad_halftime_closed_continue_game"},
      {"MKEY", "m_Key"},
      {"MVALUE", "m_value"},
      {"MNAME", "m_name"},
      {"UID", "m_uid"},
  };

  std::vector<std::string> want;
  std::istringstream in(declared);
  for (std::string w; in >> w;) want.push_back(w);
  // Checks the list itself: a lost space between two of the string pieces would join two names and
  // leave 142.
  ASSERT_EQ(want.size(), 143u);

  const auto& all = FirebaseManager::EventName::All();
  ASSERT_EQ(all.size(), want.size());
  for (size_t i = 0; i < all.size(); ++i) {
    const auto& e = all[i];
    ASSERT_EQ(e.constant, want[i]) << "at " << i;
    std::string lower(e.constant);
    // std::tolower is undefined for a negative char, so the lambda takes unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = unlike.find(want[i]);
    EXPECT_EQ(e.value, it == unlike.end() ? lower : it->second) << e.constant;
    EXPECT_EQ(e.perInstance, perInstance.count(want[i]) == 1) << e.constant;
  }

  // Spot checks that the fields themselves carry the catalogued values.
  FirebaseManager::EventName names;
  EXPECT_EQ(names.UID, "m_uid");
  EXPECT_EQ(names.VERSION, "version");
  EXPECT_EQ(FirebaseManager::EventName::CLICK_AD_HALTIME_FAILD_BTN, "click_ad_halftime_faild_btn");
  using Args = FirebaseManager::EventArgs;
  const std::pair<std::string_view, std::string_view> units[] = {
      {Args::ADS_UNIT_HOME_BANNER, "home_banner"},
      {Args::ADS_UNIT_FAIL_RETRY_INTERSTITIAL, "fail_retry_interstitial"},
      {Args::ADS_UNIT_FAIL_SKIP_REWARD, "fail_skip_reward"},
      {Args::ADS_UNIT_FINISH_NEXT_INTERSTITIAL, "finish_next_interstitial"},
      {Args::ADS_UNIT_FINISH_X3GOLD_REWARD, "finish_x3gold_reward"},
      {Args::ADS_UNIT_APP_PAUSE_OPEN, "app_pause_open"},
      {Args::ADS_UNIT_SHOP_GOLD_REWARD, "shop_gold_reward"},
      {Args::ADS_UNIT_HOME_TAP_PLAY, "home_tap_play"},
  };
  for (const auto& [constant, text] : units) EXPECT_EQ(constant, text);
}

}  // namespace
