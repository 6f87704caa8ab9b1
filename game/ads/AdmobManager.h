#pragma once
// The ad client of the runner's ad policy (GameAd) and of the second mode's
// adapter: seven ad slots over the ad network, each with a readiness query,
// a load and a show that takes the caller's handlers. SDK events only set
// flags and call stored handlers; rewarded and interstitial outcomes are
// settled when the app comes back to the front after the ad (the pause
// handler), which also forwards every pause and resume to AppOpenAdManager.
// A show that fails or cannot start never leaves the app, so it is settled at
// once instead: the show-error handler runs, a rewarded slot's dismissed
// handler runs once without the reward, and no handler of it stays armed.
//
// Always requests the network's test units (there is no build-mode switch
// here, unlike AdMob). A persistent single instance: it survives scene loads,
// and a later copy destroys itself at creation.
//
// Flags: a slot's loading flag is true from the start of a load until the load
// fails or the slot is cleaned, so it reads "loading or held". Error flags
// keep the last load or show failure. Finished flags keep, for rewarded
// slots, that the reward was earned during the current show, and for
// interstitial slots, that the ad opened during the current show.
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/NativeBridge.h"

class AdmobManager : public sph::Component {
 public:
  using Action = std::function<void()>;
  using RewardAction = std::function<void(const sph::AdReward&)>;

  static inline sph::Ref<AdmobManager> instance;
  // Android-side handles for revenue forwarding; this client never fills them.
  static inline sph::NativeHandle playerClass;
  static inline sph::NativeHandle context;
  static inline sph::NativeHandle utilHelper;
  static inline sph::NativeHandle cmsbHelper;

  // banner
  std::string bannerId;
  std::shared_ptr<sph::BannerView> bannerView;
  bool isBannerLoaded = false;  // a banner has loaded at some point (never reset)

  // interstitial
  std::string interstitialId;
  std::shared_ptr<sph::InterstitialAd> interstitial;
  bool isLoadingInterst = false;
  bool isLoadingInterstError = false;
  bool isInterstitialAdFinished = false;
  Action interstitialShowHandler;
  Action interstitialShowErrorHandler;
  Action interstitialDismissedHandler;

  // rewarded
  std::string rewardedId;
  std::shared_ptr<sph::RewardedAd> rewardedAd;
  bool isLoadingReward = false;
  bool isLoadingRewardError = false;
  bool isRewardAdFinished = false;
  Action rewardAdLoadedHandler;
  Action rewardedAdDisplayedHandler;
  Action rewardedAdFailedToDisplayHandler;
  Action rewardedAdReceivedRewardHandler;
  Action rewardedAdDismissedHandler;

  // rewarded interstitial: declared, never loaded or shown
  std::string rewardedInterstitialId;
  std::shared_ptr<sph::RewardedInterstitialAd> rewardedInterstitialAd;
  bool isLoadingRewardInterst = false;

  // guide interstitial
  std::string guideInterstitialId;
  std::shared_ptr<sph::InterstitialAd> guideInterstitialAd;
  bool isLoadingGuideInterst = false;
  bool isLoadingGuideInterstError = false;
  bool isGuideInterstitialAdFinished = false;
  Action GuideInterstitialShowHandler;
  Action GuideInterstitialShowErrorHandler;
  Action GuideInterstitialDismissedHandler;

  // revival rewarded interstitial: ready when the ad is held and both flags are false;
  // (no ad, both flags true) means it needs loading
  std::string revivalRewardedInterstitialId;
  std::shared_ptr<sph::RewardedInterstitialAd> revivalRewardedInterstitialAd;
  bool isLoadingRevivalRewardInterst = false;
  bool isRevivalRewardAdFinished = false;
  Action revivalInterRewardedShowHandler;
  Action revivalInterstitialShowErrorHandler;
  RewardAction revivalInterRewardedCallbackHandler;
  Action revivalInterstitialDismissedHandler;
  Action failInterRewardDismissedHandler;  // declared, never used

  // no-start rewarded
  std::string noStartRewardedId;
  std::shared_ptr<sph::RewardedAd> noStartRewardedAd;
  bool isLoadingNoStartReward = false;
  bool isLoadingNoStartRewardError = false;
  bool isNoStartRewardAdFinished = false;
  Action noStartRewardAdLoadedHandler;
  Action noStartRewardedAdDisplayedHandler;
  Action noStartRewardedAdFailedToDisplayHandler;
  Action noStartRewardedAdReceivedRewardHandler;
  Action noStartRewardedAdDismissedHandler;

  bool initDone = false;     // the SDK reported its initialisation complete
  bool isAdLoadFail = false;  // declared, never used

  // ---- engine hooks ----
  void Awake() override;
  void OnApplicationPause(bool pauseStatus) override;

  // ---- operations ----
  void InitSdk();
  void LoadBanner();
  void destoryBanner();

  bool isInterstitialLoaded() const;
  void LoadInterstitial();
  void ShowInterstitial(Action showHandler, Action showErrorHandler, Action dismissedHandler);
  void CleanInterstitialAd();

  bool IsRewardAdLoaded() const;
  void LoadRewardAd();
  void ShowRewardedAd(Action showHandler, Action showErrorHandler, Action dismissedHandler,
                      Action rewardReceiveHandler);

  bool IsGuideInterstitialLoaded() const;
  void LoadGuideInterstitialAd();
  void ShowGuideInterstitial(Action showHandler, Action showErrorHandler, Action dismissedHandler);
  void CleanGuideInterstitialAd();

  bool noStartRewardedAdIsReady() const;
  void LoadNoStartRewardedAd();
  void ShowNoStartRewardedAd(Action showHandler, Action showErrorHandler, Action dismissedHandler,
                             Action rewardReceiveHandler);

  bool isRevivalRewardInterstIsReady() const;
  void LoadRevivalRewardAd();
  void ShowRevivalRewardedInterstitialAd(Action showHandler, Action showErrorHandler, RewardAction callback,
                                         Action dismissedHandler);
  void CleanRevivalRewardedInterstitialAd();

  // Revenue of a rewarded paid event (Android only; see the .cpp).
  void callCmsbHelperInvoke(const std::string& adUnitId, const sph::AdValue& value, const std::string& eventName);

 private:
  // The interstitial and the guide interstitial work alike; so do the
  // rewarded and the no-start rewarded slots. Each pair shares one routine
  // over references to the slot's own fields.
  enum class Interst { MAIN, GUIDE };
  enum class Reward { MAIN, NO_START };
  struct InterstSlot;
  struct RewardSlot;
  InterstSlot Slot(Interst which);
  RewardSlot Slot(Reward which);

  void LoadInterst(Interst which);
  void ShowInterst(Interst which, Action show, Action showError, Action dismissed);
  void CleanInterst(Interst which);
  void LoadReward(Reward which);
  void ShowReward(Reward which, Action show, Action showError, Action dismissed, Action reward);
  void FailInterstShow(Interst which);
  void FailRewardShow(Reward which);
  // Invokes a stored dismissed handler once, clears it, stamps the app-open controller.
  static void Settle(Action& dismissedHandler);
};
