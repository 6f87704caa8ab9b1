/*
 * Translates game happenings into named analytics events with text parameters and passes them to
 * the current FirebaseManager. Each Report method picks an event name, packs its arguments with P
 * and ends in one of the two Send overloads; page reports go through SendPage first, which puts
 * the action in front. Sending, queueing and readiness are left to the reporter, so a report can
 * be made before the service is ready. Without a reporter the event is logged as dropped. The
 * parameter names and their order are what the service receives, so changing them changes the
 * reported data.
 */
#include "analytics/GameFirebase.h"

#include <memory>
#include <utility>

#include "core/DevLog.h"
#include "core/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {

using EN = FirebaseManager::EventName;
using Dictionary = FirebaseManager::Dictionary;

std::string Text(int32_t v) { return std::to_string(v); }
std::string Text(std::string_view v) { return std::string(v); }

// The overloads let numbers and text share one call form: P(EN::LEVEL, 7) gives {"level", "7"},
// while a string literal takes the string_view version. Both copy name and value, so the pair does
// not depend on the caller's buffers.
std::pair<std::string, std::string> P(std::string_view name, int32_t v) { return {std::string(name), Text(v)}; }
std::pair<std::string, std::string> P(std::string_view name, std::string_view v) {
  return {std::string(name), Text(v)};
}

// The parameter name of ad reports; it has no constant of its own.
constexpr std::string_view UNIT = "unit";

// These prefixes become complete event names once the level number is appended, so they have no
// entry in the EventName list.
constexpr std::string_view PLAY_LEVEL_PREFIX = "play_level_";
constexpr std::string_view RETRY_LEVEL_PREFIX = "retry_level_";
constexpr std::string_view FINISH_LEVEL_PREFIX = "finish_level_";
constexpr std::string_view FAIL_LEVEL_PREFIX = "fail_level_";

// Looks the reporter up anew for each report, because FirebaseManager::instance changes when a
// reporter is created or destroyed. Callers must test the result for null.
FirebaseManager* Reporter(std::string_view eventName) {
  FirebaseManager* reporter = FirebaseManager::instance.Get();
  if (!reporter) sph::Log::Error("GameFirebase: no FirebaseManager; report '" + std::string(eventName) + "' dropped");
  return reporter;
}

}  // namespace

// The first instance keeps the role: a later one destroys its own game object and returns before
// it touches instance. This is the reverse of FirebaseManager, where the newest takes over.
void GameFirebase::Awake() {
  if (GameFirebase* first = instance.Get(); first && first != this) {
    sph::Destroy(gameObject());
    return;
  }
  instance = this;
  sph::DontDestroyOnLoad(gameObject());
}

// Answers false both when no reporter exists and when its service check has not succeeded; unlike
// Reporter, it logs nothing.
bool GameFirebase::IsReady() const {
  FirebaseManager* reporter = FirebaseManager::instance.Get();
  return reporter && reporter->isReady;
}

void GameFirebase::Send(std::string_view eventName) {
  if (FirebaseManager* reporter = Reporter(eventName)) reporter->RepoetEvent(eventName);
}

void GameFirebase::Send(std::string_view eventName, Dictionary parameters) {
  // A fresh dictionary per report: it may wait in the reporter's queue.
  if (FirebaseManager* reporter = Reporter(eventName))
    reporter->RepoetEvent(eventName, std::make_shared<Dictionary>(std::move(parameters)));
}

// The action becomes the m_name parameter and stays first, followed by more in the given order.
// ReportPageHomeOpen(5) thus sends page_home with m_name=show, level=5. The parameter more is
// taken by value, so its pairs can be moved out.
void GameFirebase::SendPage(std::string_view eventName, std::string_view action, Dictionary more) {
  Dictionary parameters{P(EN::MNAME, action)};
  for (auto& p : more) parameters.push_back(std::move(p));
  Send(eventName, std::move(parameters));
}

// ---- page reports ----

void GameFirebase::ReportPageGuideOpen() { SendPage(EN::PAGE_GUIDE, "show"); }
void GameFirebase::ReportPageGuideScrollAction(int32_t page) {
  SendPage(EN::PAGE_GUIDE, "scroll", {P(EN::MVALUE, page)});
}
void GameFirebase::ReportPageGuideClickNextAction(int32_t page) {
  SendPage(EN::PAGE_GUIDE, "tap_start", {P(EN::MVALUE, page)});
}
void GameFirebase::ReportPageGuideClickStartAction() { SendPage(EN::PAGE_GUIDE, "tap_start"); }
void GameFirebase::ReportPageLoadingStartOpen(int32_t level) {
  SendPage(EN::PAGE_LOADING_START, "show", {P(EN::LEVEL, level)});
}
void GameFirebase::ReportPageLoadingStartClickStartAction(int32_t level) {
  SendPage(EN::PAGE_LOADING_START, "tap_start", {P(EN::LEVEL, level)});
}
void GameFirebase::ReportPageHomeOpen(int32_t level) { SendPage(EN::PAGE_HOME, "show", {P(EN::LEVEL, level)}); }
void GameFirebase::ReportPageHomePlayTapAction(int32_t level) {
  SendPage(EN::PAGE_HOME, "tap_play", {P(EN::LEVEL, level)});
}
// The reason travels as m_value ahead of the level; the other page_fail reports carry the level
// alone after the action.
void GameFirebase::ReportPageGameFailOpen(int32_t level, std::string_view reason) {
  SendPage(EN::PAGE_FAIL, "show", {P(EN::MVALUE, reason), P(EN::LEVEL, level)});
}
void GameFirebase::ReportPageGameFailSuccessOpen(int32_t level) {
  SendPage(EN::PAGE_FAIL, "show_reward_success", {P(EN::LEVEL, level)});
}
void GameFirebase::ReportPageGameFailSuccessAction(int32_t level) {
  SendPage(EN::PAGE_FAIL, "tap_skip_success", {P(EN::LEVEL, level)});
}
void GameFirebase::ReportPageGameFailClickRetryAction(int32_t level) {
  SendPage(EN::PAGE_FAIL, "tap_retry", {P(EN::LEVEL, level)});
}
void GameFirebase::ReportPageGameFailClickSkipAction(int32_t level) {
  SendPage(EN::PAGE_FAIL, "tap_skip", {P(EN::LEVEL, level)});
}
// All page_finish reports carry level and then score, so the action in m_name is what tells them
// apart.
void GameFirebase::ReportPageGameFinishOpen(int32_t level, int32_t score) {
  SendPage(EN::PAGE_FINISH, "show", {P(EN::LEVEL, level), P(EN::SCORE, score)});
}
void GameFirebase::ReportPageGameFinishClickNextAction(int32_t level, int32_t score) {
  SendPage(EN::PAGE_FINISH, "tap_next", {P(EN::LEVEL, level), P(EN::SCORE, score)});
}
void GameFirebase::ReportPageGameFinishClickRetryAction(int32_t level, int32_t score) {
  SendPage(EN::PAGE_FINISH, "tap_retry", {P(EN::LEVEL, level), P(EN::SCORE, score)});
}
void GameFirebase::ReportPageGameFinishClickRewardAction(int32_t level, int32_t score) {
  SendPage(EN::PAGE_FINISH, "tap_reward", {P(EN::LEVEL, level), P(EN::SCORE, score)});
}
void GameFirebase::ReportPageGameFinishRewardSuccessOpen(int32_t level, int32_t score) {
  SendPage(EN::PAGE_FINISH, "show_reward_success", {P(EN::LEVEL, level), P(EN::SCORE, score)});
}
void GameFirebase::ReportPageGameFinishRewardSuccessAction(int32_t level, int32_t score) {
  SendPage(EN::PAGE_FINISH, "tap_reward_success", {P(EN::LEVEL, level), P(EN::SCORE, score)});
}
// The shop reports reuse m_value for different things: the level on opening, the tab on unlock,
// the item index for roads and scenes. A reader of the data needs m_name to interpret it.
void GameFirebase::ReportPageShopOpen(int32_t level) { SendPage(EN::PAGE_SHOP, "show", {P(EN::MVALUE, level)}); }
void GameFirebase::ReportPageShopClickUnlockAction(std::string_view tab) {
  SendPage(EN::PAGE_SHOP, "click_unlock", {P(EN::MVALUE, tab)});
}
void GameFirebase::ReportPageShopClickRewardAction() { SendPage(EN::PAGE_SHOP, "click_reward"); }
void GameFirebase::ReportPageShopClickItemRoadAction(int32_t index) {
  SendPage(EN::PAGE_SHOP, "click_item_road", {P(EN::MVALUE, index)});
}
void GameFirebase::ReportPageShopClickItemSceneAction(int32_t index) {
  SendPage(EN::PAGE_SHOP, "click_item_scene", {P(EN::MVALUE, index)});
}

// ---- reports with named parameters ----

void GameFirebase::ReportGamePageOpen(int32_t level) { Send(EN::PAGE_OPEN_GAME, {P(EN::ROUND, level)}); }
// From here the level is mostly sent as "round", not as "level" as in the page reports; the two
// keys must not be mixed when events are compared.
void GameFirebase::ReportGamePageClose(int32_t level) { Send(EN::PAGE_CLOSE_GAME, {P(EN::ROUND, level)}); }
void GameFirebase::ReportClickPlayBtn(int32_t level) { Send(EN::CLICK_PLAY_BTN, {P(EN::ROUND, level)}); }
void GameFirebase::ReportClickRetryBtn(int32_t level) { Send(EN::CLICK_RETRY_BTN, {P(EN::ROUND, level)}); }
void GameFirebase::ReportClickNextBtn(int32_t level) { Send(EN::CLICK_NEXT_BTN, {P(EN::ROUND, level)}); }
void GameFirebase::ReportRateUs(int32_t star) { Send(EN::RATE_US, {P(EN::STAR, star)}); }
void GameFirebase::ReportNotReachMinLevel(int32_t level, int32_t reach_min, int32_t score) {
  Send(EN::NOT_REACH_MIN_LEVEL, {P(EN::ROUND, level), P(EN::REACH_MIN, reach_min), P(EN::SCORE, score)});
}
void GameFirebase::ReportLevelUpStar(int32_t level, int32_t score, int32_t star, int32_t reach_min) {
  Send(EN::LEVEL_UP_STAR,
       {P(EN::ROUND, level), P(EN::SCORE, score), P(EN::STAR, star), P(EN::REACH_MIN, reach_min)});
}
// The log line is written before Send, so it appears even when the report is dropped for want of a
// reporter.
void GameFirebase::ReportFailWater(int32_t level, int32_t score, int32_t wallIndex) {
  DevLog::LogInfo("调入水中事件:{0},{1},{2}", {Text(level), Text(score), Text(wallIndex)});
  Send(EN::LEVEL_FAIL_WATER, {P(EN::ROUND, level), P(EN::SCORE, score), P(EN::WALL_INDEX, wallIndex)});
}
void GameFirebase::ReportFailWaterRevive(int32_t level, int32_t score, int32_t wallIndex) {
  DevLog::LogInfo("调入水中后触发了复活事件:{0},{1},{2}", {Text(level), Text(score), Text(wallIndex)});
  Send(EN::LEVEL_FAIL_WATER_REVIVE, {P(EN::ROUND, level), P(EN::SCORE, score), P(EN::WALL_INDEX, wallIndex)});
}
void GameFirebase::ReportFinishRetryBtn(int32_t level, int32_t score, int32_t starCount) {
  Send(EN::LEVEL_UP_RETRY, {P(EN::ROUND, level), P(EN::SCORE, score), P(EN::STAR, starCount)});
}
// The constant is spelled LEVEL_SKIL, but the event name it holds is "level_skip".
void GameFirebase::ReportSkipLevelBtn(int32_t level, int32_t deadCounter) {
  Send(EN::LEVEL_SKIL, {P(EN::ROUND, level), P(EN::DEAD_COUNTER, deadCounter)});
}
// The first two arguments are accepted but not sent; score is the sole parameter of the event.
void GameFirebase::ReportSection(int32_t, int32_t, int32_t score) { Send(EN::LEVEL_SECTION, {P(EN::SCORE, score)}); }
void GameFirebase::ReportTouchObstacle(int32_t curNum) { Send(EN::TOUCH_OBSTACLE, {P(EN::VALUE, curNum)}); }
void GameFirebase::ReportLevelUp(int32_t curNum) { Send(EN::LEVEL_UP, {P(EN::VALUE, curNum)}); }
void GameFirebase::ReportLevelFail(int32_t curNum) { Send(EN::LEVEL_FAIL, {P(EN::VALUE, curNum)}); }
void GameFirebase::ReportMusicSetting(int32_t v) { Send(EN::CLICK_SETTING_SOUND_BTN, {P(EN::VALUE, v)}); }
// The event names here are "click_setting_scene" and, for the road style, "click_setting_road";
// unlike their constants they have no _btn ending.
void GameFirebase::ReportSceneStyleSetting(int32_t v) { Send(EN::CLICK_SETTING_SCENE_BTN, {P(EN::VALUE, v)}); }
void GameFirebase::ReportRoadStyleSetting(int32_t v) { Send(EN::CLICK_SETTING_ROAD_BTN, {P(EN::VALUE, v)}); }
void GameFirebase::ReportLeaderBoard(int32_t loginState) {
  Send(EN::LEADER_BOARD_LOGIN, {P(EN::VALUE, loginState)});
}
// The score arrives as text and is passed on unchanged, without a check that it is a number.
void GameFirebase::ReportLeaderBoardScore(std::string_view score) {
  Send(EN::LEADER_BOARD_SCORE, {P(EN::VALUE, score)});
}
// The answer is sent as the text "1" for yes or "0" for no, next to the level.
void GameFirebase::ReportExitGame(int32_t level, bool yes) {
  Send(EN::EXIT_GAME, {P(EN::LEVEL, level), P(EN::VALUE, yes ? "1" : "0")});
}
void GameFirebase::ReportWatchAdPlusGoldInShop(int32_t gold) { Send(EN::SHOP_WATCH_AD, {P(EN::GOLD, gold)}); }
void GameFirebase::ReportRertyAgain(int32_t level) { Send(EN::CLICK_RETRY_AGAIN_BTN, {P(EN::LEVEL, level)}); }
// Sent under the ad_reward_x3_gold event, with the score as the general "value" parameter and not
// as "score".
void GameFirebase::ReportWatchAdPlusGoldInGameEnd(int32_t level, int32_t score) {
  Send(EN::AD_REWARD_X3_GOLD, {P(EN::LEVEL, level), P(EN::VALUE, score)});
}

// Each call counts one unit on two counters: onceTotalTime in memory and a total kept in Prefs,
// which starts from 0 when nothing is stored. With 41 stored and onceTotalTime at 2, it saves 42
// and sends value=3, m_value=42. The caller's rhythm decides how long a unit is, so an extra call
// inflates both. The total is saved before Send, so it also grows when the report is dropped.
void GameFirebase::ReportPlayTime() {
  const int32_t total = sph::Prefs::GetInt(PrefKeys::PLAY_TIME, 0) + 1;
  onceTotalTime += 1;
  sph::Prefs::SetInt(PrefKeys::PLAY_TIME, total);
  Send(EN::PLAY_TIME, {P(EN::VALUE, onceTotalTime), P(EN::MVALUE, total)});
}

// Here the caller supplies the event name itself, so one method covers the whole family: ads_show
// with home_banner is sent as ads_show with unit=home_banner.
void GameFirebase::ReportAds(std::string_view name, std::string_view adUnit) { Send(name, {P(UNIT, adUnit)}); }

// ---- reports without parameters ----

void GameFirebase::ReportOpenNewGame() { Send(EN::PAGE_NEW_GAME_OPEN); }
void GameFirebase::ReportOpenNewPlay() { Send(EN::CLICK_NEW_GAME_PLAY); }
// Unlike its neighbours in this group, this report has a parameter: the reason, sent as m_value.
void GameFirebase::ReportOpenNewDead(std::string_view reason) { Send(EN::PAGE_NEW_GAME_DEAD, {P(EN::MVALUE, reason)}); }
void GameFirebase::ReportOpenNewLevelUp() { Send(EN::PAGE_NEW_GAME_LEVEL_UP); }
void GameFirebase::ReportClickNewLevelUp() { Send(EN::CLICK_NEW_GAME_LEVEL_UP); }
void GameFirebase::ReportShowLeaderboard() { Send(EN::CLICK_SHOW_LEADERBOARD); }
void GameFirebase::ReportGuideShow() { Send(EN::AD_GUIDE_INTERST_SHOW); }
void GameFirebase::ReportGuideShowSuccess() { Send(EN::AD_GUIDE_INTERST_SHOW_SUCCESS); }
void GameFirebase::ReportGuideShowError() { Send(EN::AD_GUIDE_INTERST_SHOW_ERR); }
void GameFirebase::ReportGuideNotReady() { Send(EN::AD_GUIDE_INTERST_NOT_READY); }
// The three Again reports use the ad_loading_interst event names, so their data is found under
// "loading" and not under "again".
void GameFirebase::ReportAgainShowSuccess() { Send(EN::AD_LOADING_INTERST_SHOW_SUCCESS); }
void GameFirebase::ReportAgainShowError() { Send(EN::AD_LOADING_INTERST_SHOW_ERR); }
void GameFirebase::ReportAgainNotReady() { Send(EN::AD_LOADING_INTERST_NOT_READY); }
void GameFirebase::ReportClickShop() { Send(EN::CLICK_SHOP_BTN); }
void GameFirebase::ReportClickSetting() { Send(EN::CLICK_SETTING_BTN); }
void GameFirebase::ReportClickPolicy() { Send(EN::CLICK_SETTING_PRIVACY_POLICY_BTN); }
// The switch position selects one of two event names and is not sent as a parameter;
// ReportClickVibrate works the same way.
void GameFirebase::ReportClickSound(bool isOpen) {
  Send(isOpen ? EN::CLICK_SETTING_SOUND_OPEN_BTN : EN::CLICK_SETTING_SOUND_CLOSE_BTN);
}
void GameFirebase::ReportClickVibrate(bool isOpen) {
  Send(isOpen ? EN::CLICK_SETTING_VIBRATE_OPEN_BTN : EN::CLICK_SETTING_VIBRATE_CLOSE_BTN);
}

// ---- level-prefixed reports ----

void GameFirebase::ReportPlayNew(int32_t level) {
  if (!IsPrefixedLevel(level)) return;
  // The joined name is a temporary that lives until Send returns. That is long enough, because
  // RepoetEvent copies it into its own string before the event can be queued.
  Send(std::string(PLAY_LEVEL_PREFIX) + Text(level));
}

// Both log lines come before the level test, so they are also written for levels that send no
// event. For level 3 and curTime 20 the report is retry_level_3 with value=20.
void GameFirebase::ReportClickRetryBtnNew(int32_t level, int32_t curTime) {
  DevLog::LogInfo("重试-关卡：{0}", {Text(level)});
  DevLog::LogInfo("重试：{0}", {Text(curTime)});
  if (!IsPrefixedLevel(level)) return;
  Send(std::string(RETRY_LEVEL_PREFIX) + Text(level), {P(EN::VALUE, curTime)});
}

void GameFirebase::ReportLevelUpNew(int32_t level, int32_t curNum) {
  if (!IsPrefixedLevel(level)) return;
  Send(std::string(FINISH_LEVEL_PREFIX) + Text(level), {P(EN::VALUE, curNum)});
}

// Follows the pattern of ReportLevelUpNew with its own prefix: level 4 and curNum 9 give
// fail_level_4 with value=9. It does not send the plain level_fail event, which belongs to
// ReportLevelFail.
void GameFirebase::ReportLevelFailNew(int32_t level, int32_t curNum) {
  if (!IsPrefixedLevel(level)) return;
  Send(std::string(FAIL_LEVEL_PREFIX) + Text(level), {P(EN::VALUE, curNum)});
}
