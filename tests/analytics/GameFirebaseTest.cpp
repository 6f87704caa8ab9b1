/*
 * Checks GameFirebase, whose report methods turn game actions into named events with text
 * parameters and hand them to the FirebaseManager, which sends them to AnalyticsSdk. Launch stands
 * for an app start: it builds a new engine and analytics object, runs one frame so the reporter is
 * ready, and clears the event log, so that only later reports are read back. Saved preferences
 * outlive a Launch within a test. The tests after the big table cover play counts, log lines, a
 * second instance from a scene load and a catalogue without a reporter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "analytics/GameFirebase.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/sdk/AnalyticsSdk.h"

using sph::AnalyticsSdk;
using Params = std::vector<AnalyticsSdk::Parameter>;

namespace {

// The analytics object as a scene holds it: reporter and catalogue together.
GameFirebase* MakeAnalyticsObject() {
  auto* o = sph::CreateObject("Firebase");
  o->AddComponent<FirebaseManager>();
  return o->AddComponent<GameFirebase>();
}

// The store opens in memory once per test, not per Launch, which is how values written in one run
// are still there in the next. With a delay of 0.0 the check succeeds by the end of the first
// frame. The engine pointer stays empty until a test calls Launch or makes an engine itself.
struct CatalogueFixture : ::testing::Test {
  CatalogueFixture() {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    AnalyticsSdk::Reset();
    AnalyticsSdk::Configure({sph::AnalyticsDependencyStatus::Available(), 0.0, false});
  }
  ~CatalogueFixture() override { AnalyticsSdk::Reset(); }

  // A fresh start of the app: new engine, new analytics object, ready.
  GameFirebase& Launch() {
    // The old engine has to be gone before the new one is built; a plain assignment would
    // construct the new one first and only then destroy the old.
    engine.reset();
    engine = std::make_unique<sph::Engine>();
    GameFirebase* g = MakeAnalyticsObject();
    // The configured delay is zero, so this single frame makes the reporter ready; without it
    // reports would queue and the tests would find nothing sent.
    engine->Frame(0.02);
    // Also drops the events of an earlier Launch, which the play time test relies on when it
    // expects a single entry after the restart.
    AnalyticsSdk::ClearLoggedEvents();
    // The object lives in the engine, so this reference is dead after the next Launch and has to
    // be fetched again.
    return *g;
  }

  std::unique_ptr<sph::Engine> engine;
};

// One call and what it has to send. The parameters are compared in order and as text, so a level
// of 7 is expected as "7" and true as "1"; they are not looked at when event is empty.
struct ReportCase {
  const char* label;
  std::function<void(GameFirebase&)> report;
  std::optional<std::string> event;  // none: nothing is sent
  Params params;
};

// The table also pins the level limit of the reports whose event name ends in the level: 1 to 3
// send, as in play_level_3, while 0, 4 and 5 in the cases here send nothing. Some arguments are
// left out or moved: ReportSection(3, 5, 40) sends only score 40, and ReportPageGameFailOpen(5,
// "water") puts "water" before the level.
TEST_F(CatalogueFixture, EachReportSendsItsEventAndParametersInOrder) {
  // Each lambda takes the catalogue as an argument, so the table can be built before Launch has
  // made one. In ReportLevelUpStar(9, 300, 3, 2), for instance, 9 has to arrive as round, 300 as
  // score, 3 as star and 2 as reach_min, in that order.
  const ReportCase cases[] = {
      {"sound off", [](GameFirebase& g) { g.ReportClickSound(false); }, "click_setting_sound_close_btn", {}},
      {"sound on", [](GameFirebase& g) { g.ReportClickSound(true); }, "click_setting_sound_open_btn", {}},
      {"vibrate off", [](GameFirebase& g) { g.ReportClickVibrate(false); }, "click_setting_vibrate_close_btn", {}},
      {"exit yes", [](GameFirebase& g) { g.ReportExitGame(7, true); }, "exit_game", {{"level", "7"}, {"value", "1"}}},
      {"exit no", [](GameFirebase& g) { g.ReportExitGame(7, false); }, "exit_game", {{"level", "7"}, {"value", "0"}}},
      {"play level 4", [](GameFirebase& g) { g.ReportPlayNew(4); }, std::nullopt, {}},
      {"play level 0", [](GameFirebase& g) { g.ReportPlayNew(0); }, std::nullopt, {}},
      {"play level 3", [](GameFirebase& g) { g.ReportPlayNew(3); }, "play_level_3", {}},
      {"fail level 2", [](GameFirebase& g) { g.ReportLevelFailNew(2, 1024); }, "fail_level_2", {{"value", "1024"}}},
      {"fail level 4", [](GameFirebase& g) { g.ReportLevelFailNew(4, 8); }, std::nullopt, {}},
      {"finish level 1", [](GameFirebase& g) { g.ReportLevelUpNew(1, 16); }, "finish_level_1", {{"value", "16"}}},
      {"retry level 3", [](GameFirebase& g) { g.ReportClickRetryBtnNew(3, 2); }, "retry_level_3", {{"value", "2"}}},
      {"retry level 5", [](GameFirebase& g) { g.ReportClickRetryBtnNew(5, 2); }, std::nullopt, {}},
      {"guide next", [](GameFirebase& g) { g.ReportPageGuideClickNextAction(2); }, "page_guide",
       {{"m_name", "tap_start"}, {"m_value", "2"}}},
      {"guide open", [](GameFirebase& g) { g.ReportPageGuideOpen(); }, "page_guide", {{"m_name", "show"}}},
      {"section", [](GameFirebase& g) { g.ReportSection(3, 5, 40); }, "level_section", {{"score", "40"}}},
      {"fail page", [](GameFirebase& g) { g.ReportPageGameFailOpen(5, "water"); }, "page_fail",
       {{"m_name", "show"}, {"m_value", "water"}, {"level", "5"}}},
      {"fail skip success", [](GameFirebase& g) { g.ReportPageGameFailSuccessAction(5); }, "page_fail",
       {{"m_name", "tap_skip_success"}, {"level", "5"}}},
      {"finish reward success", [](GameFirebase& g) { g.ReportPageGameFinishRewardSuccessAction(6, 512); },
       "page_finish", {{"m_name", "tap_reward_success"}, {"level", "6"}, {"score", "512"}}},
      {"loading start", [](GameFirebase& g) { g.ReportPageLoadingStartClickStartAction(1); }, "page_loading_start",
       {{"m_name", "tap_start"}, {"level", "1"}}},
      {"shop unlock", [](GameFirebase& g) { g.ReportPageShopClickUnlockAction("road"); }, "page_shop",
       {{"m_name", "click_unlock"}, {"m_value", "road"}}},
      {"shop open", [](GameFirebase& g) { g.ReportPageShopOpen(12); }, "page_shop",
       {{"m_name", "show"}, {"m_value", "12"}}},
      {"level up star", [](GameFirebase& g) { g.ReportLevelUpStar(9, 300, 3, 2); }, "level_up_star",
       {{"round", "9"}, {"score", "300"}, {"star", "3"}, {"reach_min", "2"}}},
      {"not reach min", [](GameFirebase& g) { g.ReportNotReachMinLevel(9, 2, 100); }, "not_reach_min_level",
       {{"round", "9"}, {"reach_min", "2"}, {"score", "100"}}},
      {"water revive", [](GameFirebase& g) { g.ReportFailWaterRevive(3, 20, 4); }, "level_fail_water_revive",
       {{"round", "3"}, {"score", "20"}, {"wall_index", "4"}}},
      {"finish retry", [](GameFirebase& g) { g.ReportFinishRetryBtn(3, 20, 1); }, "level_up_retry",
       {{"round", "3"}, {"score", "20"}, {"star", "1"}}},
      {"skip", [](GameFirebase& g) { g.ReportSkipLevelBtn(4, 3); }, "level_skip",
       {{"round", "4"}, {"dead_counter", "3"}}},
      {"close game", [](GameFirebase& g) { g.ReportGamePageClose(-1); }, "page_close_game", {{"round", "-1"}}},
      {"scene style", [](GameFirebase& g) { g.ReportSceneStyleSetting(1); }, "click_setting_scene", {{"value", "1"}}},
      {"road style", [](GameFirebase& g) { g.ReportRoadStyleSetting(2); }, "click_setting_road", {{"value", "2"}}},
      {"rate us", [](GameFirebase& g) { g.ReportRateUs(5); }, "rate_us", {{"star", "5"}}},
      {"shop gold", [](GameFirebase& g) { g.ReportWatchAdPlusGoldInShop(100); }, "shop_watch_ad", {{"gold", "100"}}},
      {"x3 gold", [](GameFirebase& g) { g.ReportWatchAdPlusGoldInGameEnd(4, 64); }, "ad_reward_x3_gold",
       {{"level", "4"}, {"value", "64"}}},
      {"retry again", [](GameFirebase& g) { g.ReportRertyAgain(8); }, "click_retry_again_btn", {{"level", "8"}}},
      {"leaderboard score", [](GameFirebase& g) { g.ReportLeaderBoardScore("1,024"); }, "leader_board_score",
       {{"value", "1,024"}}},
      {"ads", [](GameFirebase& g) { g.ReportAds("ads_show", "fail_skip_reward"); }, "ads_show",
       {{"unit", "fail_skip_reward"}}},
      {"again not ready", [](GameFirebase& g) { g.ReportAgainNotReady(); }, "ad_loading_interst_not_ready", {}},
      {"new game dead", [](GameFirebase& g) { g.ReportOpenNewDead("water"); }, "page_new_game_dead",
       {{"m_value", "water"}}},
      {"policy", [](GameFirebase& g) { g.ReportClickPolicy(); }, "click_setting_privacy_policy_btn", {}},
      // The rest of the catalogue, so that every operation's event and
      // parameters are pinned; distinct argument values catch swapped ones.
      {"guide scroll", [](GameFirebase& g) { g.ReportPageGuideScrollAction(3); }, "page_guide",
       {{"m_name", "scroll"}, {"m_value", "3"}}},
      {"guide start", [](GameFirebase& g) { g.ReportPageGuideClickStartAction(); }, "page_guide",
       {{"m_name", "tap_start"}}},
      {"loading start open", [](GameFirebase& g) { g.ReportPageLoadingStartOpen(1); }, "page_loading_start",
       {{"m_name", "show"}, {"level", "1"}}},
      {"home open", [](GameFirebase& g) { g.ReportPageHomeOpen(9); }, "page_home", {{"m_name", "show"}, {"level", "9"}}},
      {"home play", [](GameFirebase& g) { g.ReportPageHomePlayTapAction(9); }, "page_home",
       {{"m_name", "tap_play"}, {"level", "9"}}},
      {"fail reward success page", [](GameFirebase& g) { g.ReportPageGameFailSuccessOpen(5); }, "page_fail",
       {{"m_name", "show_reward_success"}, {"level", "5"}}},
      {"fail retry", [](GameFirebase& g) { g.ReportPageGameFailClickRetryAction(5); }, "page_fail",
       {{"m_name", "tap_retry"}, {"level", "5"}}},
      {"fail skip", [](GameFirebase& g) { g.ReportPageGameFailClickSkipAction(5); }, "page_fail",
       {{"m_name", "tap_skip"}, {"level", "5"}}},
      {"finish open", [](GameFirebase& g) { g.ReportPageGameFinishOpen(6, 512); }, "page_finish",
       {{"m_name", "show"}, {"level", "6"}, {"score", "512"}}},
      {"finish next", [](GameFirebase& g) { g.ReportPageGameFinishClickNextAction(6, 512); }, "page_finish",
       {{"m_name", "tap_next"}, {"level", "6"}, {"score", "512"}}},
      {"finish retry page", [](GameFirebase& g) { g.ReportPageGameFinishClickRetryAction(6, 512); }, "page_finish",
       {{"m_name", "tap_retry"}, {"level", "6"}, {"score", "512"}}},
      {"finish reward", [](GameFirebase& g) { g.ReportPageGameFinishClickRewardAction(6, 512); }, "page_finish",
       {{"m_name", "tap_reward"}, {"level", "6"}, {"score", "512"}}},
      {"finish reward success page", [](GameFirebase& g) { g.ReportPageGameFinishRewardSuccessOpen(6, 512); },
       "page_finish", {{"m_name", "show_reward_success"}, {"level", "6"}, {"score", "512"}}},
      {"shop reward", [](GameFirebase& g) { g.ReportPageShopClickRewardAction(); }, "page_shop",
       {{"m_name", "click_reward"}}},
      {"shop road item", [](GameFirebase& g) { g.ReportPageShopClickItemRoadAction(4); }, "page_shop",
       {{"m_name", "click_item_road"}, {"m_value", "4"}}},
      {"shop scene item", [](GameFirebase& g) { g.ReportPageShopClickItemSceneAction(1); }, "page_shop",
       {{"m_name", "click_item_scene"}, {"m_value", "1"}}},
      {"open game", [](GameFirebase& g) { g.ReportGamePageOpen(2); }, "page_open_game", {{"round", "2"}}},
      {"play button", [](GameFirebase& g) { g.ReportClickPlayBtn(2); }, "click_play_btn", {{"round", "2"}}},
      {"retry button", [](GameFirebase& g) { g.ReportClickRetryBtn(2); }, "click_retry_btn", {{"round", "2"}}},
      {"next button", [](GameFirebase& g) { g.ReportClickNextBtn(2); }, "click_next_btn", {{"round", "2"}}},
      {"water", [](GameFirebase& g) { g.ReportFailWater(3, 20, 4); }, "level_fail_water",
       {{"round", "3"}, {"score", "20"}, {"wall_index", "4"}}},
      {"obstacle", [](GameFirebase& g) { g.ReportTouchObstacle(32); }, "touch_obstacle", {{"value", "32"}}},
      {"level up", [](GameFirebase& g) { g.ReportLevelUp(64); }, "level_up", {{"value", "64"}}},
      {"level fail", [](GameFirebase& g) { g.ReportLevelFail(8); }, "level_fail", {{"value", "8"}}},
      {"music", [](GameFirebase& g) { g.ReportMusicSetting(0); }, "click_setting_sound_btn", {{"value", "0"}}},
      {"leaderboard login", [](GameFirebase& g) { g.ReportLeaderBoard(1); }, "leader_board_login", {{"value", "1"}}},
      {"new game", [](GameFirebase& g) { g.ReportOpenNewGame(); }, "page_new_game_open", {}},
      {"new game play", [](GameFirebase& g) { g.ReportOpenNewPlay(); }, "click_new_game_play", {}},
      {"new game level up page", [](GameFirebase& g) { g.ReportOpenNewLevelUp(); }, "page_new_game_level_up", {}},
      {"new game level up tap", [](GameFirebase& g) { g.ReportClickNewLevelUp(); }, "click_new_game_level_up", {}},
      {"show leaderboard", [](GameFirebase& g) { g.ReportShowLeaderboard(); }, "click_show_leaderboard", {}},
      {"guide ad", [](GameFirebase& g) { g.ReportGuideShow(); }, "ad_guide_interst_show", {}},
      {"guide ad success", [](GameFirebase& g) { g.ReportGuideShowSuccess(); }, "ad_guide_interst_show_success", {}},
      {"guide ad error", [](GameFirebase& g) { g.ReportGuideShowError(); }, "ad_guide_interst_show_err", {}},
      {"guide ad not ready", [](GameFirebase& g) { g.ReportGuideNotReady(); }, "ad_guide_interst_not_ready", {}},
      {"again success", [](GameFirebase& g) { g.ReportAgainShowSuccess(); }, "ad_loading_interst_show_success", {}},
      {"again error", [](GameFirebase& g) { g.ReportAgainShowError(); }, "ad_loading_interst_show_err", {}},
      {"shop button", [](GameFirebase& g) { g.ReportClickShop(); }, "click_shop_btn", {}},
      {"setting button", [](GameFirebase& g) { g.ReportClickSetting(); }, "click_setting_btn", {}},
      {"vibrate on", [](GameFirebase& g) { g.ReportClickVibrate(true); }, "click_setting_vibrate_open_btn", {}},
      {"finish level 4", [](GameFirebase& g) { g.ReportLevelUpNew(4, 16); }, std::nullopt, {}},
      {"fail level 1", [](GameFirebase& g) { g.ReportLevelFailNew(1, 2); }, "fail_level_1", {{"value", "2"}}},
  };
  // The cases share one ready reporter, so an event is in the log as soon as the report method
  // returns and no frame has to run in between.
  GameFirebase& g = Launch();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    AnalyticsSdk::ClearLoggedEvents();
    c.report(g);
    const auto sent = AnalyticsSdk::LoggedEvents();
    if (!c.event) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    // Guards the reads of sent[0]: with nothing sent the test stops here instead of indexing an
    // empty vector. It also catches a report that sends twice.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, *c.event);
    EXPECT_EQ(sent[0].parameters, c.params);
  }
}

// Each play_time event carries the count for this run as value and the total over all runs as
// m_value. Two reports give 1/1 and 2/2; after the restart the run count begins again while the
// total goes on, giving 1/3.
TEST_F(CatalogueFixture, PlayTimeCountsReportsPerRunAndOverAllRuns) {
  // Returns a value, so only EXPECT checks can be used in it, as ASSERT needs a function returning
  // void. The at calls throw if a parameter is missing, where plain indexing would read past the
  // end.
  auto playTimes = [] {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : AnalyticsSdk::LoggedEvents()) {
      EXPECT_EQ(e.name, "play_time");
      EXPECT_EQ(e.parameters.size(), 2u);
      out.push_back({e.parameters.at(0).value, e.parameters.at(1).value});
    }
    return out;
  };
  GameFirebase* g = &Launch();
  g->ReportPlayTime();
  g->ReportPlayTime();
  EXPECT_EQ(playTimes(), (std::vector<std::pair<std::string, std::string>>{{"1", "1"}, {"2", "2"}}));
  EXPECT_EQ(AnalyticsSdk::LoggedEvents()[0].parameters[0].name, "value");
  EXPECT_EQ(AnalyticsSdk::LoggedEvents()[0].parameters[1].name, "m_value");

  g = &Launch();  // restart: the stored total carries over
  g->ReportPlayTime();
  EXPECT_EQ(playTimes(), (std::vector<std::pair<std::string, std::string>>{{"1", "3"}}));
  // The total is stored under the event's own name, and it is already 3 right after the report,
  // without the app being closed.
  EXPECT_EQ(sph::Prefs::GetInt("play_time"), 3);
}

// Level 5 is past the range for which a retry event is sent, as the table above shows, yet both of
// its lines are logged, so the logging cannot sit behind the level check.
TEST_F(CatalogueFixture, LogLinesComeBeforeTheLevelCheck) {
  GameFirebase& g = Launch();
  sph::LogCapture log;
  g.ReportFailWater(3, 20, 4);
  g.ReportClickRetryBtnNew(5, 2);
  // The match is on exact text: this line has an ASCII colon, the two retry lines a full-width
  // one.
  EXPECT_TRUE(log.Contains("调入水中事件:3,20,4"));
  EXPECT_TRUE(log.Contains("重试-关卡：5"));
  EXPECT_TRUE(log.Contains("重试：2"));
}

TEST_F(CatalogueFixture, FirstInstanceSurvivesScenesAndLaterOnesDestroyThemselves) {
  GameFirebase& first = Launch();
  FirebaseManager* reporter = first.GetComponent<FirebaseManager>();
  engine->RegisterScene("MainScene", [](sph::Engine&) { MakeAnalyticsObject(); });
  engine->LoadSceneNow("MainScene");
  engine->Frame(0.02);

  EXPECT_EQ(GameFirebase::instance.Get(), &first);
  // A new FirebaseManager takes the instance role as it is created and gives it back when
  // destroyed, so this holds only once the second object's reporter is gone as well, not just its
  // GameFirebase.
  EXPECT_EQ(FirebaseManager::instance.Get(), reporter);
  EXPECT_EQ(engine->FindObjectsOfType<GameFirebase>().size(), 1u);
  EXPECT_TRUE(first.IsReady());
  first.ReportClickShop();
  ASSERT_EQ(AnalyticsSdk::LoggedEvents().size(), 1u);
}

TEST_F(CatalogueFixture, ReadinessAndAMissingReporter) {
  // Replaces the fixture's zero delay before the object exists, so the first frame ends unready at
  // 0.02 s and the further 1.0 s takes the clock past the check.
  AnalyticsSdk::Configure({sph::AnalyticsDependencyStatus::Available(), 1.0, false});
  engine = std::make_unique<sph::Engine>();
  GameFirebase* g = MakeAnalyticsObject();
  engine->Frame(0.02);
  EXPECT_FALSE(g->IsReady());
  engine->RunFor(1.0, 0.02);
  EXPECT_TRUE(g->IsReady());

  sph::LogCapture log;
  // Removes catalogue and reporter together. With the first catalogue still alive, the one created
  // next would count as a later instance and destroy itself.
  sph::DestroyImmediate(g->gameObject());
  auto* alone = sph::CreateObject("catalogue only")->AddComponent<GameFirebase>();
  EXPECT_FALSE(alone->IsReady());
  // Without a reporter the call still returns normally: the event's name goes to the error log and
  // nothing is sent.
  alone->ReportClickShop();
  EXPECT_TRUE(log.Contains(sph::LogLevel::Error, "click_shop_btn"));
  EXPECT_TRUE(AnalyticsSdk::LoggedEvents().empty());
}

}  // namespace
