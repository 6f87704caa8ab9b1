#pragma once
// The single gateway from the game to the analytics service. Reports made
// before the service is ready wait in a first-in-first-out queue that a
// repeating timer drains, one event per tick (first after 1 s, then every 3 s
// of game time); a report made while ready goes out at once, possibly ahead of
// older queued ones. Once ready with an empty queue the timer stops for good.
//
// The readiness check may complete on another thread: it writes `app` and then
// `isReady` once; the queue is used only from the frame thread.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/sdk/AnalyticsSdk.h"

// Every event and parameter name of the reports, as S(CONSTANT, "value") for
// class-wide names and I(CONSTANT, "value") for the per-instance ones, in
// declaration order.
#define SPH_FIREBASE_EVENT_NAMES(S, I) \
  S(PAGE_GUIDE, "page_guide") \
  S(PAGE_LOADING_START, "page_loading_start") \
  S(PAGE_HOME, "page_home") \
  S(PAGE_SHOP, "page_shop") \
  S(PAGE_FAIL, "page_fail") \
  S(PAGE_FINISH, "page_finish") \
  S(ADS_LOAD, "ads_load") \
  S(ADS_LOAD_SUCCESS, "ads_load_success") \
  S(ADS_LOAD_FAIL, "ads_load_fail") \
  S(ADS_SHOW, "ads_show") \
  S(ADS_SHOW_SUCCESS, "ads_show_success") \
  S(ADS_SHOW_FAIL, "ads_show_fail") \
  S(ADS_EARN_SUCCESS, "ads_earn_success") \
  S(ADS_EARN_FAIL, "ads_earn_fail") \
  S(ADS_CLOSED, "ads_closed") \
  S(ADS_PAID, "ads_paid") \
  S(CHANNEL, "city") \
  I(PURCHASE_NATIVE, "purchase") \
  I(SIGN_UP, "sign_up") \
  I(TUTORIAL_COMPLETE, "tutorial_complete") \
  S(PAGE_OPEN_SPLASH, "page_open_splash") \
  S(PAGE_OPEN_GAME, "page_open_game") \
  S(PAGE_CLOSE_SPLASH, "page_close_splash") \
  S(PAGE_CLOSE_GAME, "page_close_game") \
  I(CLICK_START_BTN, "click_start_btn") \
  S(CLICK_SETTING_BTN, "click_setting_btn") \
  S(CLICK_PLAY_BTN, "click_play_btn") \
  S(CLICK_RETRY_BTN, "click_retry_btn") \
  S(CLICK_NEXT_BTN, "click_next_btn") \
  S(TOUCH_OBSTACLE, "touch_obstacle") \
  S(LEVEL_UP, "level_up") \
  S(LEVEL_UP_STAR, "level_up_star") \
  S(LEVEL_UP_RETRY, "level_up_retry") \
  S(LEVEL_FAIL, "level_fail") \
  S(PLAY_TIME, "play_time") \
  S(LEVEL_SKIL, "level_skip") \
  S(SHOP_WATCH_AD, "shop_watch_ad") \
  S(LEVEL_FAIL_WATER, "level_fail_water") \
  S(LEVEL_FAIL_WATER_REVIVE, "level_fail_water_revive") \
  S(NOT_REACH_MIN_LEVEL, "not_reach_min_level") \
  S(CLICK_SETTING_SOUND_BTN, "click_setting_sound_btn") \
  S(CLICK_SETTING_SCENE_BTN, "click_setting_scene") \
  S(CLICK_SETTING_ROAD_BTN, "click_setting_road") \
  S(CLICK_SHOW_LEADERBOARD, "click_show_leaderboard") \
  S(CLICK_SETTING_SOUND_OPEN_BTN, "click_setting_sound_open_btn") \
  S(CLICK_SETTING_SOUND_CLOSE_BTN, "click_setting_sound_close_btn") \
  S(CLICK_SETTING_VIBRATE_OPEN_BTN, "click_setting_vibrate_open_btn") \
  S(CLICK_SETTING_VIBRATE_CLOSE_BTN, "click_setting_vibrate_close_btn") \
  S(CLICK_SETTING_ROTE_BTN, "click_setting_rote_btn") \
  S(CLICK_SETTING_PRIVACY_POLICY_BTN, "click_setting_privacy_policy_btn") \
  S(CLICK_SETTING_TERMS_OF_USER_BTN, "click_setting_terms_of_user_btn") \
  S(CLICK_SHOP_BTN, "click_shop_btn") \
  S(LEVEL_SECTION, "level_section") \
  S(CLICK_RETRY_AGAIN_BTN, "click_retry_again_btn") \
  S(CLICK_AD_CLOSE_INTERST, "click_ad_close_interst") \
  S(AD_INTERST_SHOW, "ad_interst_show") \
  S(AD_INTERST_SHOW_ERR, "ad_interst_show_err") \
  S(AD_GUIDE_INTERST_SHOW, "ad_guide_interst_show") \
  S(AD_GUIDE_INTERST_SHOW_SUCCESS, "ad_guide_interst_show_success") \
  S(AD_GUIDE_INTERST_SHOW_ERR, "ad_guide_interst_show_err") \
  S(AD_GUIDE_INTERST_NOT_READY, "ad_guide_interst_not_ready") \
  S(AD_LOADING_INTERST_SHOW, "ad_loading_interst_show") \
  S(AD_LOADING_INTERST_SHOW_SUCCESS, "ad_loading_interst_show_success") \
  S(AD_LOADING_INTERST_SHOW_ERR, "ad_loading_interst_show_err") \
  S(AD_LOADING_INTERST_NOT_READY, "ad_loading_interst_not_ready") \
  S(AD_REWARD_SHOW, "ad_reward_show") \
  S(AD_REWARD_SHOW_ERR, "ad_reward_show_err") \
  S(AD_REWARD_CLOSE, "ad_reward_close") \
  S(AD_REWARD_REVIVE, "ad_reward_revive") \
  S(AD_REWARD_X2_GOLD, "ad_reward_x2_gold") \
  S(AD_REWARD_X3_GOLD, "ad_reward_x3_gold") \
  S(AD_REWARD_WATCHAD_SHOW, "ad_reward_watchad_show") \
  S(AD_REWARD_WATCHAD_SHOW_ERR, "ad_reward_watchad_show_err") \
  S(AD_REWARD_WATCHAD_CLOSE, "ad_reward_watchad_close") \
  S(AD_REWARD_WATCHAD_RECEIVE, "ad_reward_watchad_receive") \
  S(AD_REWARD_GOLD_SHOW, "ad_reward_gold_show") \
  S(AD_REWARD_GOLD_SHOW_ERR, "ad_reward_gold_show_err") \
  S(AD_REWARD_GOLD_CLOSE, "ad_reward_gold_close") \
  S(AD_REWARD_GOLD_RECEIVE, "ad_reward_gold_receive") \
  S(AD_REWARD_REVIVE_SHOW, "ad_reward_revive_show") \
  S(AD_REWARD_REVIVE_SHOW_ERR, "ad_reward_revive_show_err") \
  S(AD_REWARD_REVIVE_CLOSE, "ad_reward_revive_close") \
  S(AD_REWARD_REVIVE_RECEIVE, "ad_reward_revive_receive") \
  S(AD_REWARD_RETRY_SHOW, "ad_reward_retry_show") \
  S(AD_REWARD_RETRY_SHOW_ERR, "ad_reward_retry_show_err") \
  S(AD_REWARD_RETRY_SHOW_CLOSE, "ad_reward_retry_show_close") \
  S(AD_REWARD_RETRY_SHOW_RECEIVE, "ad_reward_retry_show_receive") \
  S(CLICK_AD_NO_EXTRATIME_BTN, "click_ad_no_extratime_btn") \
  S(CLICK_AD_HALTIME_BTN, "click_ad_halftime_btn") \
  S(CLICK_AD_HALTIME_FAILD_BTN, "click_ad_halftime_faild_btn") \
  S(CLICK_AD_HALTIME_CLOSED_CONTINUE_GAME, "click_ad_halftime_closed_continue_game") \
  S(CLICK_AD_EXTRATIME_BTN, "click_ad_extratime_btn") \
  S(PAGE_NEW_GAME_OPEN, "page_new_game_open") \
  S(CLICK_NEW_GAME_PLAY, "click_new_game_play") \
  S(PAGE_NEW_GAME_DEAD, "page_new_game_dead") \
  S(PAGE_NEW_GAME_LEVEL_UP, "page_new_game_level_up") \
  S(CLICK_NEW_GAME_LEVEL_UP, "click_new_game_level_up") \
  S(PAGE_START_GAME, "page_start_game") \
  S(PAGE_PAUSE_GAME, "page_pause_game") \
  S(PAGE_OVER_GAME, "page_over_game") \
  S(SHOW_HALF_TIME_AD_COUNT_DOWN_PAGE, "show_half_time_ad_count_down_page") \
  S(SHOW_HALF_TIME_AD_PAGE, "show_half_time_ad_page") \
  S(PAGE_RUNNING_PAUSE, "page_running_pause") \
  S(LEADER_BOARD_LOGIN, "leader_board_login") \
  S(LEADER_BOARD_SCORE, "leader_board_score") \
  S(RATE_US, "rate_us") \
  S(RATE_US_STAR, "rate_us_star") \
  S(MKEY, "m_Key") \
  S(VALUE, "value") \
  S(MVALUE, "m_value") \
  S(MNAME, "m_name") \
  S(FOLLOWERS, "followers") \
  S(LEADTORS, "leadtors") \
  S(SEC, "sec") \
  S(PLAY_COUNTER, "play_counter") \
  S(AUTO, "auto") \
  I(MONEY, "money") \
  I(EMAIL, "email") \
  I(MOBILE, "mobile") \
  I(GAME_NAME, "game_name") \
  I(METHOD, "method") \
  I(CURRENCY, "currency") \
  I(UID, "m_uid") \
  I(NEW, "new") \
  S(RESULT, "result") \
  S(ROUND, "round") \
  I(SIZE, "size") \
  I(TIME, "time") \
  I(SOURCE, "source") \
  I(ID, "id") \
  I(VERSION, "version") \
  S(SCORE, "score") \
  S(OBSTACLE_COUNT, "obstacle_count") \
  S(MAP_ID, "map_id") \
  S(SECTION, "section") \
  S(STAR, "star") \
  S(LEVEL, "level") \
  S(REV_POINT, "rev_point") \
  S(REACH_MIN, "reach_min") \
  S(WALL_INDEX, "wall_index") \
  S(DEAD_COUNTER, "dead_counter") \
  S(GOLD, "gold") \
  S(EXIT_GAME, "exit_game")

class FirebaseManager : public sph::Component {
 public:
  // Report parameters: name → text value, kept in insertion order (the order
  // the service receives them). Shared, because a queued report keeps the
  // caller's own object.
  using Dictionary = std::vector<std::pair<std::string, std::string>>;
  using DictionaryPtr = std::shared_ptr<Dictionary>;

  // Repeating drain timer: first call and period, seconds of game time.
  static constexpr float CHECK_FIRST_DELAY = 1.0f;
  static constexpr float CHECK_PERIOD = 3.0f;
  static constexpr std::string_view CHECK_METHOD = "CheckCacheEvent";

  class EventItem {
   public:
    std::string itemName;
    DictionaryPtr data;  // null or empty: the report had no parameters
  };

  class EventName {
   public:
#define SPH_FIREBASE_STATIC_NAME(constant, value) static constexpr std::string_view constant = value;
#define SPH_FIREBASE_INSTANCE_NAME(constant, value) const std::string constant = value;
    SPH_FIREBASE_EVENT_NAMES(SPH_FIREBASE_STATIC_NAME, SPH_FIREBASE_INSTANCE_NAME)
#undef SPH_FIREBASE_STATIC_NAME
#undef SPH_FIREBASE_INSTANCE_NAME

    // Every constant in declaration order, for tools and checks.
    struct Entry {
      std::string_view constant;
      std::string value;
      bool perInstance;
    };
    static const std::vector<Entry>& All();
  };

  // Ad placement names for reports of ad units.
  class EventArgs {
   public:
    static constexpr std::string_view ADS_UNIT_HOME_BANNER = "home_banner";
    static constexpr std::string_view ADS_UNIT_FAIL_RETRY_INTERSTITIAL = "fail_retry_interstitial";
    static constexpr std::string_view ADS_UNIT_FAIL_SKIP_REWARD = "fail_skip_reward";
    static constexpr std::string_view ADS_UNIT_FINISH_NEXT_INTERSTITIAL = "finish_next_interstitial";
    static constexpr std::string_view ADS_UNIT_FINISH_X3GOLD_REWARD = "finish_x3gold_reward";
    static constexpr std::string_view ADS_UNIT_APP_PAUSE_OPEN = "app_pause_open";
    static constexpr std::string_view ADS_UNIT_SHOP_GOLD_REWARD = "shop_gold_reward";
    static constexpr std::string_view ADS_UNIT_HOME_TAP_PLAY = "home_tap_play";
  };

  // The reporter created last; when it is destroyed, the one it replaced
  // (if still alive) takes the role back.
  static inline sph::Ref<FirebaseManager> instance;

  // The service is usable. Written once, possibly from another thread.
  std::atomic<bool> isReady{false};
  // Scene setting: analytics switched off (no timer, no service start).
  bool isClose = false;
  // The service's default app, kept once ready (written before isReady).
  std::shared_ptr<const sph::AnalyticsApp> app;
  // Reports waiting for readiness, oldest first.
  std::deque<EventItem> eventList;

  FirebaseManager();
  ~FirebaseManager() override;

  void RepoetEvent(std::string_view eventName);
  void RepoetEvent(std::string_view eventName, DictionaryPtr dic);
  // One drain step; run by the repeating timer.
  void CheckCacheEvent();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Lets a late completion find its reporter, or learn that it is gone.
  struct CheckLink {
    std::mutex mutex;
    FirebaseManager* owner = nullptr;
  };

  void OnDependencyCheck(const sph::AnalyticsDependencyStatus& status);
  void LogCheckFailure();
  void Send(const std::string& eventName, const DictionaryPtr& data);
  void Deliver(EventItem item);  // sends when ready, else queues

  std::shared_ptr<CheckLink> link_ = std::make_shared<CheckLink>();
  sph::Ref<FirebaseManager> replaced_;
  bool timerStarted_ = false;
  std::thread::id frameThread_;
  std::string failureStatus_;
  std::atomic<bool> failureToLog_{false};
};
