#pragma once
// The runner scene's ad policy over the ad client AdmobManager: a scene
// switch that turns every ad offer off (`isClosed`), a background reload
// timer that keeps an interstitial and a rewarded ad loaded with a growing
// interval between attempts, frequency caps in whole seconds, and flows that
// show an ad and turn its outcome into the callers' callbacks, E_GAMESTATUS
// values, toasts and analytics reports.
//
// Caps compare Unix stamps in whole seconds: a flow is too soon while
// (now − stamp) < cap; equal is allowed. The two interstitial flows share
// one stamp, and so do the retry and gold-reward flows.
//
// A persistent single instance: it survives scene loads; a later copy
// destroys itself.
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/Constants.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/i18n/Translate.h"

class AdmobManager;

class GameAd : public sph::Component {
 public:
  using Action = std::function<void()>;
  using StatusAction = std::function<void(Constants::E_GAMESTATUS)>;

  static constexpr const char* ADS_CLOSED_TOAST = N_("Ads is closed.please open ads");
  static constexpr const char* NOT_READY_TOAST = N_("Ads not ready! Wait a few seconds.");
  static constexpr const char* SHOW_ERROR_TOAST = N_("Ads not ready! wait a few seconds.");

  static inline sph::Ref<GameAd> instance;

  bool isClosed = false;                            // scene setting: every ad offer off
  int32_t minTime = 3;                              // copied into every cap at start
  static constexpr int32_t minShowAdRound = 1;      // not used
  int32_t minShowAdSec = 3;                         // interstitial cap
  int32_t minSHowAdGameFail = 10;                   // cap of the interstitial after a finished game
  int64_t lastShowAdTimeStamp = 0;                  // last interstitial shown or dismissed
  bool isLoadedAd = false;                          // not used
  int64_t lastRewardAdTimeStamp = 0;                // set once, at start
  int32_t minRewardAdSec = 5;                       // not used after start
  int64_t lastRewardAdPlusGoldTimeStamp = 0;        // set once, at start
  int32_t minRewardAdPlusGoldSec = 5;               // gold-reward cap
  int64_t lastRewardAdRetryTimeStamp = 0;           // last retry or gold-reward ad shown
  int32_t minRewardAdRetrySec = 5;                  // retry cap
  int64_t lastInterstitialRewardAdRetryTimeStamp = 0;  // set once, at start
  int32_t minInterstitialRewardAdRetrySec = 5;      // not used after start
  int32_t currentRetries = 1;                       // current reload interval, seconds
  int32_t maxRetries = 10;                          // bound of the reload interval
  float step = 0.0f;                                // seconds of game time towards the next reload check

  // ---- engine hooks ----
  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- pass-throughs to the ad client ----
  bool IsInitDone() const;
  bool BannerIsShowing() const;
  void LoadBanner();
  bool InterstitialIsReady() const;
  void LoadInterstitialAd();
  bool RewardAdIsReady() const;
  void LoadRewardAd();
  bool GuideInterstitialIsReady() const;
  void LoadGuideInterstitialAd();
  bool noStartRewardedAdIsReady() const;
  void LoadNoStartRewardedAd();
  bool RevivalRewardAdIsReady() const;
  void LoadRevivalRewardAd();

  // ---- flows ----
  void ShowGuideInterstitial(StatusAction closeCallBack, Action callback);
  void ShowGoldX3RewardAd(StatusAction closeCallBack);
  void OnRetryReward(StatusAction closeCallBack, Action callback);
  void OnGoldReward(Action closeCallBack, Action callback);
  void ShowInterstitial(Action showErrorCallback, Action dismissedCallback);
  void OnGameFinished();
  // Both parameters are accepted and not used: the outcome goes to the quit popup's notStartEnum.
  void ShowNoStartRewardedAd(StatusAction closeCallBack, Action callback);

 private:
  // The ad client, or nullptr with one error line naming `what`.
  static AdmobManager* Client(const char* what);
  // The common prologue: with ads switched off, the toast and true.
  bool RefusedAsClosed() const;
  // The interstitial flows' show (game clock stopped until a show error or the resume).
  void ShowInterstitialAd(Action showErrorCallback, Action dismissedCallback, bool logToShow);
  static void Report(std::string_view eventName);
  static void StampAppOpen();
};
