#pragma once
// The catalogue of the game's analytics reports: one operation per thing the
// game reports, each fixing the event name and the parameters (names and
// order) and handing them to FirebaseManager::instance. Event and parameter
// names are the game's external analytics interface.
//
// One instance for the whole run: the first survives scene loads, a later one
// destroys its object as soon as it is created. Integer arguments are sent as
// decimal text. Without a reporter a report is dropped with an error line.
#include <cstdint>
#include <string>
#include <string_view>

#include "analytics/FirebaseManager.h"
#include "platform/Component.h"
#include "platform/Object.h"

class GameFirebase : public sph::Component {
 public:
  class GetEvent : public FirebaseManager::EventName {};
  class GetUnitName {};

  // Level-prefixed reports are sent for these levels only.
  static constexpr int32_t FIRST_PREFIXED_LEVEL = 1;
  static constexpr int32_t LAST_PREFIXED_LEVEL = 3;

  static inline sph::Ref<GameFirebase> instance;

  // Play-time reports made since the app started.
  int32_t onceTotalTime = 0;

  void Awake() override;

  // The reporter is ready (false when there is none).
  bool IsReady() const;

  // ---- page reports ("m_name" = the action) ----
  void ReportPageGuideOpen();
  void ReportPageGuideScrollAction(int32_t page);
  void ReportPageGuideClickNextAction(int32_t page);
  void ReportPageGuideClickStartAction();
  void ReportPageLoadingStartOpen(int32_t level);
  void ReportPageLoadingStartClickStartAction(int32_t level);
  void ReportPageHomeOpen(int32_t level);
  void ReportPageHomePlayTapAction(int32_t level);
  void ReportPageGameFailOpen(int32_t level, std::string_view reason);
  void ReportPageGameFailSuccessOpen(int32_t level);
  void ReportPageGameFailSuccessAction(int32_t level);
  void ReportPageGameFailClickRetryAction(int32_t level);
  void ReportPageGameFailClickSkipAction(int32_t level);
  void ReportPageGameFinishOpen(int32_t level, int32_t score);
  void ReportPageGameFinishClickNextAction(int32_t level, int32_t score);
  void ReportPageGameFinishClickRetryAction(int32_t level, int32_t score);
  void ReportPageGameFinishClickRewardAction(int32_t level, int32_t score);
  void ReportPageGameFinishRewardSuccessOpen(int32_t level, int32_t score);
  void ReportPageGameFinishRewardSuccessAction(int32_t level, int32_t score);
  void ReportPageShopOpen(int32_t level);
  void ReportPageShopClickUnlockAction(std::string_view tab);
  void ReportPageShopClickRewardAction();
  void ReportPageShopClickItemRoadAction(int32_t index);
  void ReportPageShopClickItemSceneAction(int32_t index);

  // ---- reports with named parameters ----
  void ReportGamePageOpen(int32_t level);
  void ReportGamePageClose(int32_t level);
  void ReportClickPlayBtn(int32_t level);
  void ReportClickRetryBtn(int32_t level);
  void ReportClickNextBtn(int32_t level);
  void ReportRateUs(int32_t star);
  void ReportNotReachMinLevel(int32_t level, int32_t reach_min, int32_t score);
  void ReportLevelUpStar(int32_t level, int32_t score, int32_t star, int32_t reach_min);
  void ReportFailWater(int32_t level, int32_t score, int32_t wallIndex);
  void ReportFailWaterRevive(int32_t level, int32_t score, int32_t wallIndex);
  void ReportFinishRetryBtn(int32_t level, int32_t score, int32_t starCount);
  void ReportSkipLevelBtn(int32_t level, int32_t deadCounter);
  // Only the score is sent; the level and section travel in the section
  // walls' own events.
  void ReportSection(int32_t levelId, int32_t sectionId, int32_t score);
  void ReportTouchObstacle(int32_t curNum);
  void ReportLevelUp(int32_t curNum);
  void ReportLevelFail(int32_t curNum);
  void ReportMusicSetting(int32_t v);
  void ReportSceneStyleSetting(int32_t v);
  void ReportRoadStyleSetting(int32_t v);
  void ReportLeaderBoard(int32_t loginState);
  void ReportLeaderBoardScore(std::string_view score);
  void ReportExitGame(int32_t level, bool yes);
  void ReportWatchAdPlusGoldInShop(int32_t gold);
  void ReportRertyAgain(int32_t level);
  void ReportWatchAdPlusGoldInGameEnd(int32_t level, int32_t score);
  // Counts reports, not seconds: "value" is this run's count, "m_value" the
  // count over all runs, kept under "play_time".
  void ReportPlayTime();
  void ReportAds(std::string_view name, std::string_view adUnit);

  // ---- reports without parameters ----
  void ReportOpenNewGame();
  void ReportOpenNewPlay();
  // `reason` as the fail page carries it: "kill", "water" or "score".
  void ReportOpenNewDead(std::string_view reason);
  void ReportOpenNewLevelUp();
  void ReportClickNewLevelUp();
  void ReportShowLeaderboard();
  void ReportGuideShow();
  void ReportGuideShowSuccess();
  void ReportGuideShowError();
  void ReportGuideNotReady();
  void ReportAgainShowSuccess();
  void ReportAgainShowError();
  void ReportAgainNotReady();
  void ReportClickShop();
  void ReportClickSetting();
  void ReportClickPolicy();
  void ReportClickSound(bool isOpen);
  void ReportClickVibrate(bool isOpen);

  // ---- level-prefixed reports ("<prefix>" + level), levels 1 to 3 ----
  void ReportPlayNew(int32_t level);
  void ReportClickRetryBtnNew(int32_t level, int32_t curTime);
  void ReportLevelUpNew(int32_t level, int32_t curNum);
  void ReportLevelFailNew(int32_t level, int32_t curNum);

 private:
  static bool IsPrefixedLevel(int32_t level) { return level >= FIRST_PREFIXED_LEVEL && level <= LAST_PREFIXED_LEVEL; }
  static void Send(std::string_view eventName);
  static void Send(std::string_view eventName, FirebaseManager::Dictionary parameters);
  static void SendPage(std::string_view eventName, std::string_view action,
                       FirebaseManager::Dictionary more = {});
};
