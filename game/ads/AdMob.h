#pragma once
// The ad client behind FollowGameAd: the banner, a guide interstitial and an
// interstitial (never used by the adapter), and three rewarded slots — death
// (skip a lost level), level (triple gold) and shop (the shops' gold). Callers
// fill the public handler fields, then call a show operation; readiness is
// read from the public loaded flags.
//
// A rewarded ad's outcome reaches its caller exactly once, when the app is
// back in front after the ad: the resume step calls the slot's closed handler
// with whether the reward was earned, then empties the slot. Unit ids are the
// production set, or the network's test set in the DEV build mode. On Android
// production builds the client starts the app's two native helpers at
// creation and forwards every paid event to the revenue helper.
//
// A persistent single instance: it survives scene loads; a later copy
// destroys itself.
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/NativeBridge.h"

class AdMob : public sph::Component {
 public:
  using Action = std::function<void()>;
  using TextAction = std::function<void(const std::string&)>;
  using BoolAction = std::function<void(bool)>;

  static inline sph::Ref<AdMob> instance;
  // Android-side handles, set on Android production builds only.
  static inline sph::NativeHandle playerClass;  // the engine's player class
  static inline sph::NativeHandle context;      // its current activity
  static inline sph::NativeHandle utilHelper;   // the native utility helper class
  static inline sph::NativeHandle cmsbHelper;   // the native revenue helper class

  // banner
  std::string bannerId;
  std::shared_ptr<sph::BannerView> bannerView;
  bool isBannerLoaded = false;
  bool isBannerClosed = false;
  bool isBannerOpened = false;
  Action OnBannerAdLoadedHandler;
  TextAction OnBannerAdFailedToLoadHandler;
  Action OnBannerAdOpenedHandler;
  Action OnBannerAdClosedHandler;

  // guide interstitial
  std::string guideInterstitialId;
  std::shared_ptr<sph::InterstitialAd> guideInterstitialAd;
  bool isGuideAdLoaded = false;
  bool isGuideAdClosed = false;
  bool isGuideAdLoading = false;
  bool isGuideAdError = false;
  bool isGuideAdOpened = false;
  Action OnGuideAdLoadedHandler;
  TextAction OnGuideAdFailedToLoadHandler;
  Action OnGuideAdOpenedHandler;
  Action OnGuideAdClosedHandler;
  Action OnGuideShowErrorHandler;

  // interstitial
  std::string interstitialId;
  std::shared_ptr<sph::InterstitialAd> interstitialAd;
  bool isInterstitialAdLoading = false;
  bool isInterstitialAdLoaded = false;
  bool isInterstitialAdError = false;
  bool isInterstitialAdClosed = false;
  bool isInterstitialAdOpened = false;
  Action OnInterstitialAdLoadedHandler;
  TextAction OnInterstitialAdFailedToLoadHandler;
  Action OnInterstitialAdClosedHandler;
  Action OnInterstitialAdOpenedHandler;
  Action OnInterstitialAdShowErrorHandler;

  // rewarded, death (skip a lost level)
  std::string rewardedIdDeath;
  std::shared_ptr<sph::RewardedAd> rewardAdDeath;
  bool isRewardAdDeathLoading = false;
  bool isRewardAdDeathLoaded = false;
  bool isRewardAdDeathError = false;
  bool isRewardAdDeathOpened = false;
  bool isRewardAdDeathEarned = false;
  bool isRewardAdDeathClosed = false;
  Action OnRewardedAdLoadedHandlerDeath;
  TextAction OnRewardedAdFailedToLoadHandlerDeath;
  Action OnRewardedAdOpeningHandlerDeath;
  Action OnRewardedAdFailedToShowHandlerDeath;
  Action OnUserEarnedRewardHandlerDeath;
  BoolAction OnRewardAdClosedHandlerDeath;
  Action OnRewardAdShowErrorHandlerDeath;

  // rewarded, level (triple gold)
  std::string rewardedIdLevel;
  std::shared_ptr<sph::RewardedAd> rewardAdLevel;
  bool isRewardAdLevelLoading = false;
  bool isRewardAdLevelLoaded = false;
  bool isRewardAdLevelError = false;
  bool isRewardAdLevelOpened = false;
  bool isRewardAdLevelEarned = false;
  bool isRewardAdLevelClosed = false;
  Action OnRewardedAdLoadedHandlerLevel;
  TextAction OnRewardedAdFailedToLoadHandlerLevel;
  Action OnRewardedAdOpeningHandlerLevel;
  Action OnRewardedAdFailedToShowHandlerLevel;
  Action OnUserEarnedRewardHandlerLevel;
  BoolAction OnRewardAdClosedHandlerLevel;
  Action OnRewardAdShowErrorHandlerLevel;

  // rewarded, shop
  std::string rewardedIdShop;
  std::shared_ptr<sph::RewardedAd> rewardAdShop;
  bool isRewardAdShopLoading = false;
  bool isRewardAdShopLoaded = false;
  bool isRewardAdShopError = false;
  bool isRewardAdShopOpened = false;
  bool isRewardAdShopEarned = false;
  bool isRewardAdShopClosed = false;
  Action OnRewardedAdLoadedHandlerShop;
  TextAction OnRewardedAdFailedToLoadHandlerShop;
  Action OnRewardedAdOpeningHandlerShop;
  Action OnRewardedAdFailedToShowHandlerShop;
  Action OnUserEarnedRewardHandlerShop;
  BoolAction OnRewardAdClosedHandlerShop;
  Action OnRewardAdShowErrorHandlerShop;

  // filled like the others, used by no slot
  std::string rewardedInterstitialId;
  std::string revivalRewardedInterstitialId;
  std::string noStartRewardedId;

  bool initDone = false;  // the SDK reported its initialisation complete

  // ---- engine hooks ----
  void Awake() override;
  void OnApplicationPause(bool paused) override;

  // ---- operations ----
  void InitSdk();
  void LoadBanner();
  void LoadGuideInterstitialAd();
  void ShowGuideInterstitial();
  void LoadInterstitial();
  void ShowInterstitial();
  void LoadRewardAdDeath();
  void ShowRewardedAdDeath();
  void LoadRewardAdLevel();
  void ShowRewardedAdLevel();
  void LoadRewardAdShop();
  void ShowRewardedAdShop();

  // Revenue of a paid event on Android production builds: the ad value built
  // through the SDK's Android factory goes to the revenue helper's myEvent
  // with `adUnitId`. Nothing elsewhere; no log lines.
  static void callCmsbHelperInvoke(const std::string& adUnitId, const sph::AdValue& value);

  // "Domain:…\nCode:…\nMessage:…,Load Error:…\nResponse Error:…"
  static std::string LoadErrorText(const sph::AdError& error);

 private:
  enum class Interst { GUIDE, MAIN };
  enum class Reward { DEATH, LEVEL, SHOP };
  struct InterstSlot;
  struct RewardSlot;
  InterstSlot Slot(Interst which);
  RewardSlot Slot(Reward which);

  void InitNativeHelpers();
  template <class Which>
  void LoadSlot(Which which);
  template <class Which>
  void ShowSlot(Which which);
  // Closed flag, the caller's closed handler, every other flag cleared, the
  // ad dropped, and the app-open ad held back from now.
  template <class Which>
  void SettleSlot(Which which);
};
