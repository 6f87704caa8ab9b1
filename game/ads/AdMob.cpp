/*
 * Takes each interstitial and rewarded ad through load, show and settle, and reports the steps to
 * handlers the callers set. Slot turns an enum value into a bundle of references to that ad's
 * public fields, so one body of LoadSlot, ShowSlot and SettleSlot serves both kinds, and a write
 * to the bundle is a write to the component. SDK events set flags and call handlers, but the final
 * outcome goes out through SettleSlot, on resume or after a failed rewarded show. Awake has to run
 * first, as it fills the unit ids that loading uses. The banner has its own path and is not
 * settled.
 */
#include "ads/AdMob.h"

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "ads/AdUnits.h"
#include "ads/AndroidClasses.h"
#include "ads/AppOpenAdmob.h"
#include "core/Constants.h"
#include "platform/Engine.h"

namespace {

// Calls a copy of the handler, so one that replaces or clears its own field does not destroy the
// function object it is running in. An empty handler is skipped, so callers set just the ones they
// need.
template <class Handler, class... Args>
void CallHandler(const Handler& handler, Args&&... args) {
  if (Handler copy = handler) copy(std::forward<Args>(args)...);
}

}  // namespace

// All but the last two members refer to fields of the component, so a slot must not outlive it.
// That is why the event callbacks keep the enum value and ask Slot again once they have checked
// that the component is still there.
struct AdMob::InterstSlot {
  std::string& id;
  std::shared_ptr<sph::InterstitialAd>& ad;
  bool& loaded;
  bool& closed;
  bool& loading;
  bool& error;
  bool& opened;
  Action& loadedHandler;
  TextAction& failedToLoadHandler;
  Action& openedHandler;
  Action& closedHandler;
  Action& showErrorHandler;
  std::string_view placement;
  bool loadedEndsLoading;  // the guide slot clears its loading flag once loaded
};

// The flags come in another order than in InterstSlot: loading before loaded here, loaded first
// there. Slot fills both structs by position and the flags are all bool&, so a swapped pair would
// still compile and mix up the states.
struct AdMob::RewardSlot {
  std::string& id;
  std::shared_ptr<sph::RewardedAd>& ad;
  bool& loading;
  bool& loaded;
  bool& error;
  bool& opened;
  bool& earned;
  bool& closed;
  Action& loadedHandler;
  TextAction& failedToLoadHandler;
  Action& openedHandler;
  Action& failedToShowHandler;
  Action& earnedHandler;
  BoolAction& closedHandler;
  Action& showErrorHandler;
  std::string_view placement;
};

AdMob::InterstSlot AdMob::Slot(Interst which) {
  if (which == Interst::GUIDE)
    return {guideInterstitialId,    guideInterstitialAd,    isGuideAdLoaded,
            isGuideAdClosed,        isGuideAdLoading,       isGuideAdError,
            isGuideAdOpened,        OnGuideAdLoadedHandler, OnGuideAdFailedToLoadHandler,
            OnGuideAdOpenedHandler, OnGuideAdClosedHandler, OnGuideShowErrorHandler,
            "guide",                true};
  // The main interstitial passes false at the end: its loading flag stays set beside loaded until
  // SettleSlot clears both.
  return {interstitialId,
          interstitialAd,
          isInterstitialAdLoaded,
          isInterstitialAdClosed,
          isInterstitialAdLoading,
          isInterstitialAdError,
          isInterstitialAdOpened,
          OnInterstitialAdLoadedHandler,
          OnInterstitialAdFailedToLoadHandler,
          OnInterstitialAdOpenedHandler,
          OnInterstitialAdClosedHandler,
          OnInterstitialAdShowErrorHandler,
          "interstitial",
          false};
}

AdMob::RewardSlot AdMob::Slot(Reward which) {
  switch (which) {
    case Reward::DEATH:
      return {rewardedIdDeath,
              rewardAdDeath,
              isRewardAdDeathLoading,
              isRewardAdDeathLoaded,
              isRewardAdDeathError,
              isRewardAdDeathOpened,
              isRewardAdDeathEarned,
              isRewardAdDeathClosed,
              OnRewardedAdLoadedHandlerDeath,
              OnRewardedAdFailedToLoadHandlerDeath,
              OnRewardedAdOpeningHandlerDeath,
              OnRewardedAdFailedToShowHandlerDeath,
              OnUserEarnedRewardHandlerDeath,
              OnRewardAdClosedHandlerDeath,
              OnRewardAdShowErrorHandlerDeath,
              "death"};
    case Reward::LEVEL:
      return {rewardedIdLevel,
              rewardAdLevel,
              isRewardAdLevelLoading,
              isRewardAdLevelLoaded,
              isRewardAdLevelError,
              isRewardAdLevelOpened,
              isRewardAdLevelEarned,
              isRewardAdLevelClosed,
              OnRewardedAdLoadedHandlerLevel,
              OnRewardedAdFailedToLoadHandlerLevel,
              OnRewardedAdOpeningHandlerLevel,
              OnRewardedAdFailedToShowHandlerLevel,
              OnUserEarnedRewardHandlerLevel,
              OnRewardAdClosedHandlerLevel,
              OnRewardAdShowErrorHandlerLevel,
              "level"};
    // The shop leaves the switch and uses the return below it, so the function ends in a return
    // for whatever value comes in.
    case Reward::SHOP:
      break;
  }
  return {rewardedIdShop,
          rewardAdShop,
          isRewardAdShopLoading,
          isRewardAdShopLoaded,
          isRewardAdShopError,
          isRewardAdShopOpened,
          isRewardAdShopEarned,
          isRewardAdShopClosed,
          OnRewardedAdLoadedHandlerShop,
          OnRewardedAdFailedToLoadHandlerShop,
          OnRewardedAdOpeningHandlerShop,
          OnRewardedAdFailedToShowHandlerShop,
          OnUserEarnedRewardHandlerShop,
          OnRewardAdClosedHandlerShop,
          OnRewardAdShowErrorHandlerShop,
          "shop"};
}

std::string AdMob::LoadErrorText(const sph::AdError& error) {
  // Message and load error share a line: code 3 with message "No fill" gives "Code:3", then
  // "Message:No fill,Load Error:" and the error's own text.
  return "Domain:" + error.domain + "\nCode:" + std::to_string(error.code) + "\nMessage:" + error.message +
         ",Load Error:" + error.ToString() + "\nResponse Error:" + error.responseInfo.ToString();
}

// ---- creation ----

void AdMob::Awake() {
  if (!instance) {
    sph::DontDestroyOnLoad(gameObject());
    instance = this;
  } else if (instance.Get() != this) {
    // A later copy goes at the end of the frame; its creation steps still run.
    sph::Destroy(gameObject());
  }

  // With a missing or malformed unit file the lookups below give empty strings, and the ids stay
  // empty.
  const AdUnits units = AdUnits::Load();
  bannerId = units.Production("banner");
  interstitialId = units.Production("interstitial");
  guideInterstitialId = units.Production("guide_interstitial");
  revivalRewardedInterstitialId = units.Production("revival_rewarded_interstitial");
  noStartRewardedId = units.Production("no_start_rewarded");
  rewardedIdDeath = units.Production("rewarded_death");
  rewardedIdLevel = units.Production("rewarded_level");
  rewardedIdShop = units.Production("rewarded_shop");
  rewardedInterstitialId.clear();

  // Has to follow the production ids, because it overwrites them. rewardedInterstitialId gets a
  // value only here; outside DEV it stays empty.
  if (Constants::MODE == Constants::DEBUG_MODE::DEV) {
    bannerId = units.Test(sph::AdFormat::BANNER);
    interstitialId = units.Test(sph::AdFormat::INTERSTITIAL);
    guideInterstitialId = units.Test(sph::AdFormat::INTERSTITIAL);
    rewardedInterstitialId = units.Test(sph::AdFormat::REWARDED_INTERSTITIAL);
    revivalRewardedInterstitialId = units.Test(sph::AdFormat::REWARDED_INTERSTITIAL);
    noStartRewardedId = units.Test(sph::AdFormat::INTERSTITIAL);
    rewardedIdDeath = units.Test(sph::AdFormat::REWARDED);
    rewardedIdLevel = units.Test(sph::AdFormat::REWARDED);
    rewardedIdShop = units.Test(sph::AdFormat::REWARDED);
  }

  if (AndroidClasses::NativeHooksActive()) InitNativeHelpers();
}

// The player activity, the utility helper (test call, then init), the app's
// versionCode from the package manager, then the revenue helper's init.
void AdMob::InitNativeHelpers() {
  using sph::NativeBridge;
  // The order matters: the activity is read from the player class, and the calls below need that
  // activity as their context.
  playerClass = NativeBridge::FindClass(AndroidClasses::PLAYER_CLASS);
  context = sph::NativeAs<sph::NativeHandle>(NativeBridge::GetStatic(playerClass, AndroidClasses::CURRENT_ACTIVITY));

  utilHelper = NativeBridge::FindClass(AndroidClasses::UTIL_HELPER_CLASS);
  NativeBridge::CallStatic(utilHelper, "mTest", {std::string(AndroidClasses::UTIL_TEST_TEXT), context});
  NativeBridge::CallStatic(utilHelper, "init", {context});

  const std::string packageName = sph::NativeAs<std::string>(NativeBridge::Call(context, "getPackageName"));
  const auto packageManager = sph::NativeAs<sph::NativeHandle>(NativeBridge::Call(context, "getPackageManager"));
  // The 0 is the flags argument of getPackageInfo, asking for no extra details; versionCode is
  // filled in without them.
  const auto packageInfo = sph::NativeAs<sph::NativeHandle>(
      NativeBridge::Call(packageManager, "getPackageInfo", {packageName, int32_t{0}}));
  const int32_t versionCode = sph::NativeAs<int32_t>(NativeBridge::Get(packageInfo, "versionCode"));

  cmsbHelper = NativeBridge::FindClass(AndroidClasses::CMSB_HELPER_CLASS);
  NativeBridge::CallStatic(cmsbHelper, "init", {context, versionCode});
}

void AdMob::InitSdk() {
  // The flag is set by the completion callback, not by this call, so the early return takes effect
  // only once the SDK has reported back.
  if (initDone) return;
  sph::Ref<AdMob> self = this;
  sph::AdNetwork::Initialize([self] {
    if (self) self->initDone = true;
  });
  // Requested right after Initialize is called, without waiting for its callback.
  AppOpenAdmob::Instance().LoadAd();
}

void AdMob::callCmsbHelperInvoke(const std::string& adUnitId, const sph::AdValue& value) {
  // cmsbHelper is filled by InitNativeHelpers, so a paid event that finds no helper class is
  // dropped.
  if (!AndroidClasses::NativeHooksActive() || !cmsbHelper) return;
  const sph::NativeValue adValue = AndroidClasses::NewAdValue(value);
  sph::NativeBridge::CallStatic(cmsbHelper, "myEvent", {adUnitId, adValue});  // its boolean answer is not used
}

// ---- banner ----

void AdMob::LoadBanner() {
  if (bannerView) return;  // created at most once per run, loaded or not
  bannerView = sph::BannerView::Create(bannerId, sph::AdSize::AnchoredAdaptiveFullWidth(), sph::AdPosition::BOTTOM);
  bannerView->SetPlacement("banner");
  // The callbacks hold a Ref and test it before use, since an event can arrive after the component
  // is gone.
  sph::Ref<AdMob> self = this;
  bannerView->OnLoaded.Subscribe([self] {
    if (!self) return;
    self->isBannerLoaded = true;
    CallHandler(self->OnBannerAdLoadedHandler);
  });
  bannerView->OnFailedToLoad.Subscribe([self](const sph::AdError& error) {
    if (self) CallHandler(self->OnBannerAdFailedToLoadHandler, LoadErrorText(error));
  });
  bannerView->OnOpening.Subscribe([self] {
    if (!self) return;
    self->isBannerOpened = true;
    CallHandler(self->OnBannerAdOpenedHandler);
  });
  bannerView->OnClosed.Subscribe([self] {
    if (!self) return;
    self->isBannerClosed = true;
    CallHandler(self->OnBannerAdClosedHandler);
  });
  bannerView->OnPaid.Subscribe([self](const sph::AdValue& value) {
    if (self) callCmsbHelperInvoke(self->bannerId, value);
  });
  // Requested last, so that the subscriptions above are in place before the first event can come.
  bannerView->LoadAd(sph::AdRequest{});
}

// ---- slots ----
// The interstitial and rewarded slots share their steps; rewarded slots add
// the reward and the failed show, and hand their earned flag to the caller.

void AdMob::LoadGuideInterstitialAd() { LoadSlot(Interst::GUIDE); }
void AdMob::ShowGuideInterstitial() { ShowSlot(Interst::GUIDE); }
void AdMob::LoadInterstitial() { LoadSlot(Interst::MAIN); }
void AdMob::ShowInterstitial() { ShowSlot(Interst::MAIN); }
void AdMob::LoadRewardAdDeath() { LoadSlot(Reward::DEATH); }
void AdMob::ShowRewardedAdDeath() { ShowSlot(Reward::DEATH); }
void AdMob::LoadRewardAdLevel() { LoadSlot(Reward::LEVEL); }
void AdMob::ShowRewardedAdLevel() { ShowSlot(Reward::LEVEL); }
void AdMob::LoadRewardAdShop() { LoadSlot(Reward::SHOP); }
void AdMob::ShowRewardedAdShop() { ShowSlot(Reward::SHOP); }

// Starts a load unless the slot already has an ad or is waiting for one. For a death ad: loading
// becomes true here, loaded joins it on success, earned turns true with the reward, and on resume
// SettleSlot passes true to the closed handler and clears loading and loaded, which lets the next
// load through.
template <class Which>
void AdMob::LoadSlot(Which which) {
  constexpr bool rewarded = std::is_same_v<Which, Reward>;
  auto s = Slot(which);
  if (s.loaded || s.loading) return;
  // SettleSlot leaves closed and earned as they were, so the last outcome stays readable until
  // this point. Without the reset an old reward would count for the new ad.
  s.closed = false;
  if constexpr (rewarded) s.earned = false;
  s.loading = true;
  if constexpr (rewarded)
    s.ad = sph::RewardedAd::Create(s.id);
  else
    s.ad = sph::InterstitialAd::Create(s.id);
  s.ad->SetPlacement(std::string(s.placement));
  sph::Ref<AdMob> self = this;
  s.ad->OnLoaded.Subscribe([self, which] {
    if (!self) return;
    auto slot = self->Slot(which);
    slot.loaded = true;
    // RewardSlot has no loadedEndsLoading, so this test must be compiled for interstitials only.
    if constexpr (!rewarded)
      if (slot.loadedEndsLoading) slot.loading = false;
    CallHandler(slot.loadedHandler);
  });
  s.ad->OnFailedToLoad.Subscribe([self, which](const sph::AdError& error) {
    if (!self) return;
    auto slot = self->Slot(which);
    const std::string text = LoadErrorText(error);
    slot.loaded = false;
    slot.error = true;
    // Clearing loading lets a later LoadSlot try again with a new ad object; no retry is started
    // from here.
    slot.loading = false;
    CallHandler(slot.failedToLoadHandler, text);
  });
  s.ad->OnOpening.Subscribe([self, which] {
    if (!self) return;
    auto slot = self->Slot(which);
    slot.opened = true;
    CallHandler(slot.openedHandler);
  });
  if constexpr (rewarded) {
    s.ad->OnFailedToShow.Subscribe([self, which](const sph::AdError&) {
      if (!self) return;
      auto slot = self->Slot(which);
      slot.error = true;
      CallHandler(slot.failedToShowHandler);
      // A failed show never leaves the app, so no resume would ever settle it
      // and the caller would wait for good: settle it now, without the reward.
      if (slot.closedHandler) self->SettleSlot(which);
    });
    s.ad->OnUserEarnedReward.Subscribe([self, which](const sph::AdReward&) {
      if (!self) return;
      auto slot = self->Slot(which);
      slot.earned = true;
      CallHandler(slot.earnedHandler);
    });
  }
  // Closing is settled by the resume step, not by the ad's own closed event.
  s.ad->OnPaid.Subscribe([self, which](const sph::AdValue& value) {
    if (self) callCmsbHelperInvoke(self->Slot(which).id, value);
  });
  s.ad->LoadAd(sph::AdRequest{});
}

// Showing changes no flag by itself: loaded stays true until SettleSlot. Without a loaded ad
// nothing is shown, any ad object held is destroyed, and the caller hears of it through
// showErrorHandler, not the closed handler.
template <class Which>
void AdMob::ShowSlot(Which which) {
  auto s = Slot(which);
  if (s.loaded) {
    s.ad->Show();
    return;
  }
  s.error = true;
  if (s.ad) {
    s.ad->Destroy();
    s.ad.reset();
  }
  CallHandler(s.showErrorHandler);
}

// Delivers the outcome once: the closed handler is emptied here, so after a failed show has
// settled the slot, the next resume finds no handler and skips it.
template <class Which>
void AdMob::SettleSlot(Which which) {
  auto s = Slot(which);
  s.closed = true;
  auto handler = std::move(s.closedHandler);  // taken out first: it may store the next one
  s.closedHandler = nullptr;
  if constexpr (std::is_same_v<Which, Reward>) {
    // The flags are cleared only after this call, so a load requested inside the handler is turned
    // away while loaded is still true.
    if (handler) handler(s.earned);
  } else {
    if (handler) handler();
  }
  s.loading = s.loaded = s.error = s.opened = false;
  s.ad.reset();  // dropped, not destroyed
  AppOpenAdmob::Instance().lastShowTime = AppOpenAdController::Now();
}

// ---- pause and resume ----

void AdMob::OnApplicationPause(bool paused) {
  if (!paused) {
    // A set closed handler marks a slot as waiting for its outcome. A slot without one is left
    // alone, so an ad loaded ahead of time survives a trip to the background.
    if (OnGuideAdClosedHandler) SettleSlot(Interst::GUIDE);
    if (OnInterstitialAdClosedHandler) SettleSlot(Interst::MAIN);
    for (Reward which : {Reward::DEATH, Reward::LEVEL, Reward::SHOP})
      if (Slot(which).closedHandler) SettleSlot(which);
  }
  // Comes after settling, so the app-open side already sees the new lastShowTime when it handles
  // this resume.
  AppOpenAdmob::Instance().OnAppPause(paused);
}
