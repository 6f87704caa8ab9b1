#include "ads/AdmobManager.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "ads/AdUnits.h"
#include "ads/AndroidClasses.h"
#include "ads/AppOpenAdManager.h"
#include "platform/Engine.h"
#include "platform/FloatChars.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "runner/GameManager.h"

namespace {

std::string BoolText(bool b) { return b ? "True" : "False"; }

std::string PixelsText(float pixels) {
  char buf[32];
  const auto res = sph::ToChars(buf, buf + sizeof buf, pixels);
  return std::string(buf, res.ptr);
}

// Calls a stored handler through a copy: the handler may replace itself.
void CallHandler(const AdmobManager::Action& handler) {
  if (AdmobManager::Action copy = handler) copy();
}

}  // namespace

struct AdmobManager::InterstSlot {
  std::string& id;
  std::shared_ptr<sph::InterstitialAd>& ad;
  bool& loading;
  bool& error;
  bool& finished;
  Action& show;
  Action& showError;
  Action& dismissed;
  std::string_view placement;
  bool logs;  // only the main interstitial writes log lines
};

struct AdmobManager::RewardSlot {
  std::string& id;
  std::shared_ptr<sph::RewardedAd>& ad;
  bool& loading;
  bool& error;
  bool& finished;
  Action& loaded;
  Action& displayed;
  Action& failedToDisplay;
  Action& received;
  Action& dismissed;
  std::string_view placement;
  bool main;  // the main rewarded slot logs and forwards revenue; the no-start slot does neither
};

AdmobManager::InterstSlot AdmobManager::Slot(Interst which) {
  if (which == Interst::MAIN)
    return {interstitialId,          interstitial,
            isLoadingInterst,        isLoadingInterstError,
            isInterstitialAdFinished, interstitialShowHandler,
            interstitialShowErrorHandler, interstitialDismissedHandler,
            "interstitial",          true};
  return {guideInterstitialId,           guideInterstitialAd,
          isLoadingGuideInterst,         isLoadingGuideInterstError,
          isGuideInterstitialAdFinished, GuideInterstitialShowHandler,
          GuideInterstitialShowErrorHandler, GuideInterstitialDismissedHandler,
          "guide",                       false};
}

AdmobManager::RewardSlot AdmobManager::Slot(Reward which) {
  if (which == Reward::MAIN)
    return {rewardedId,
            rewardedAd,
            isLoadingReward,
            isLoadingRewardError,
            isRewardAdFinished,
            rewardAdLoadedHandler,
            rewardedAdDisplayedHandler,
            rewardedAdFailedToDisplayHandler,
            rewardedAdReceivedRewardHandler,
            rewardedAdDismissedHandler,
            "rewarded",
            true};
  return {noStartRewardedId,
          noStartRewardedAd,
          isLoadingNoStartReward,
          isLoadingNoStartRewardError,
          isNoStartRewardAdFinished,
          noStartRewardAdLoadedHandler,
          noStartRewardedAdDisplayedHandler,
          noStartRewardedAdFailedToDisplayHandler,
          noStartRewardedAdReceivedRewardHandler,
          noStartRewardedAdDismissedHandler,
          "no_start",
          false};
}

// ---- creation and SDK ----

void AdmobManager::Awake() {
  if (AdmobManager* first = instance.Get(); first && first != this) {
    sph::Destroy(gameObject());
    return;
  }
  instance = this;
  sph::DontDestroyOnLoad(gameObject());

  // Production ids first, then every slot overwritten by the network's test
  // unit of its format: this client always requests test ads.
  const AdUnits units = AdUnits::Load();
  bannerId = units.Production("banner");
  interstitialId = units.Production("interstitial");
  rewardedId = units.Production("rewarded");
  rewardedInterstitialId.clear();
  guideInterstitialId = units.Production("guide_interstitial");
  revivalRewardedInterstitialId = units.Production("revival_rewarded_interstitial");
  noStartRewardedId = units.Production("no_start_rewarded");

  bannerId = units.Test(sph::AdFormat::BANNER);
  interstitialId = units.Test(sph::AdFormat::INTERSTITIAL);
  rewardedId = units.Test(sph::AdFormat::REWARDED);
  rewardedInterstitialId = units.Test(sph::AdFormat::REWARDED_INTERSTITIAL);
  guideInterstitialId = units.Test(sph::AdFormat::INTERSTITIAL);
  revivalRewardedInterstitialId = units.Test(sph::AdFormat::REWARDED_INTERSTITIAL);
  noStartRewardedId = units.Test(sph::AdFormat::REWARDED);
}

void AdmobManager::InitSdk() {
  sph::Ref<AdmobManager> self = this;
  sph::AdNetwork::Initialize([self] {
    if (self) self->initDone = true;
  });
  AppOpenAdManager::Instance().LoadAd();
}

// ---- banner ----

void AdmobManager::LoadBanner() {
  if (bannerView) return;  // created at most once per run, loaded or not
  bannerView = sph::BannerView::Create(bannerId, sph::AdSize::AnchoredAdaptiveFullWidth(), sph::AdPosition::BOTTOM);
  bannerView->SetPlacement("banner");
  sph::Ref<AdmobManager> self = this;
  bannerView->OnLoaded.Subscribe([self] {
    if (self) self->isBannerLoaded = true;
  });
  bannerView->OnFailedToLoad.Subscribe([](const sph::AdError& error) {
    sph::Log::Info("----BannerView_OnAdFailedToLoad---");
    sph::Log::Info("message:" + error.message);
    sph::Log::Info("Load error string: " + error.ToString());
    sph::Log::Info("Response info: " + error.responseInfo.ToString());
  });
  bannerView->OnOpening.Subscribe([self] {
    if (!self || !self->bannerView) return;
    sph::Log::Info("獲得高度：" + PixelsText(self->bannerView->GetHeightInPixels()) +
                   "，獲得寬度：" + PixelsText(self->bannerView->GetWidthInPixels()));
  });
  bannerView->LoadAd(sph::AdRequest{});
}

void AdmobManager::destoryBanner() {
  if (isBannerLoaded && bannerView) bannerView->Destroy();
}

// ---- interstitial and guide interstitial ----

bool AdmobManager::isInterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }
bool AdmobManager::IsGuideInterstitialLoaded() const {
  return guideInterstitialAd && guideInterstitialAd->IsLoaded();
}
void AdmobManager::LoadInterstitial() { LoadInterst(Interst::MAIN); }
void AdmobManager::LoadGuideInterstitialAd() { LoadInterst(Interst::GUIDE); }
void AdmobManager::ShowInterstitial(Action showHandler, Action showErrorHandler, Action dismissedHandler) {
  ShowInterst(Interst::MAIN, std::move(showHandler), std::move(showErrorHandler), std::move(dismissedHandler));
}
void AdmobManager::ShowGuideInterstitial(Action showHandler, Action showErrorHandler, Action dismissedHandler) {
  ShowInterst(Interst::GUIDE, std::move(showHandler), std::move(showErrorHandler), std::move(dismissedHandler));
}
void AdmobManager::CleanInterstitialAd() { CleanInterst(Interst::MAIN); }
void AdmobManager::CleanGuideInterstitialAd() { CleanInterst(Interst::GUIDE); }

void AdmobManager::LoadInterst(Interst which) {
  InterstSlot s = Slot(which);
  if (s.loading) return;
  s.loading = true;
  if (s.logs) sph::Log::Info("插屏 ID：" + s.id);
  s.ad = sph::InterstitialAd::Create(s.id);
  s.ad->SetPlacement(std::string(s.placement));
  sph::Ref<AdmobManager> self = this;
  s.ad->OnLoaded.Subscribe([self, which] {
    if (self && self->Slot(which).logs) sph::Log::Info("插屏广告：加载成功");
  });
  s.ad->OnFailedToLoad.Subscribe([self, which](const sph::AdError&) {
    if (!self) return;
    InterstSlot slot = self->Slot(which);
    slot.loading = false;
    slot.error = true;
  });
  s.ad->OnOpening.Subscribe([self, which] {
    if (!self) return;
    InterstSlot slot = self->Slot(which);
    if (slot.logs) sph::Log::Info("插屏广告：展示中");
    slot.finished = true;
    CallHandler(slot.show);
  });
  // The interstitial flows stop the game clock before they show and restart
  // it on a show error or on the resume after the ad. A failed show never
  // leaves the app, so without this the game would stay frozen.
  s.ad->OnFailedToShow.Subscribe([self, which](const sph::AdError&) {
    if (!self) return;
    InterstSlot slot = self->Slot(which);
    const auto keep = slot.ad;  // the failing ad outlives its own event
    slot.error = true;
    self->CleanInterst(which);
    self->FailInterstShow(which);
  });
  s.ad->OnClosed.Subscribe([self, which] {
    if (!self) return;
    InterstSlot slot = self->Slot(which);
    const auto keep = slot.ad;  // the closing ad outlives its own event
    self->CleanInterst(which);
    if (slot.logs) sph::Log::Info("插屏广告：关闭");
    // The handler stays stored: the resume step runs it once more and clears it.
    CallHandler(slot.dismissed);
  });
  s.ad->LoadAd(sph::AdRequest{});
}

void AdmobManager::ShowInterst(Interst which, Action show, Action showError, Action dismissed) {
  InterstSlot s = Slot(which);
  if (s.logs) sph::Log::Info("插屏--ShowInterstitial");
  s.show = std::move(show);
  s.showError = std::move(showError);  // raised when the network fails to show the ad
  s.dismissed = std::move(dismissed);
  s.finished = false;
  if (s.ad && s.ad->IsLoaded()) {
    if (s.logs) sph::Log::Info("插屏广告：立马展示");
    s.ad->Show();
    return;
  }
  if (s.logs) sph::Log::Info("插屏--ShowInterstitial--err");
  s.error = true;
  CleanInterst(which);
  FailInterstShow(which);
}

// A show that fails or cannot start never leaves the app, so it is settled
// here, once: the dismissed handler is dropped (else the next return to the
// app, after any other ad, would run it as though this ad had closed) and the
// show-error handler runs, which is also what restarts a stopped game clock.
void AdmobManager::FailInterstShow(Interst which) {
  InterstSlot s = Slot(which);
  s.show = nullptr;
  s.dismissed = nullptr;
  Action showError = std::move(s.showError);
  s.showError = nullptr;
  if (showError) showError();
}

void AdmobManager::CleanInterst(Interst which) {
  InterstSlot s = Slot(which);
  if (s.ad) {
    s.ad->Destroy();
    s.ad.reset();
  }
  s.loading = false;
}

// ---- rewarded and no-start rewarded ----

bool AdmobManager::IsRewardAdLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }
bool AdmobManager::noStartRewardedAdIsReady() const { return noStartRewardedAd && noStartRewardedAd->IsLoaded(); }
void AdmobManager::LoadRewardAd() { LoadReward(Reward::MAIN); }
void AdmobManager::LoadNoStartRewardedAd() { LoadReward(Reward::NO_START); }
void AdmobManager::ShowRewardedAd(Action showHandler, Action showErrorHandler, Action dismissedHandler,
                                  Action rewardReceiveHandler) {
  ShowReward(Reward::MAIN, std::move(showHandler), std::move(showErrorHandler), std::move(dismissedHandler),
             std::move(rewardReceiveHandler));
}
void AdmobManager::ShowNoStartRewardedAd(Action showHandler, Action showErrorHandler, Action dismissedHandler,
                                         Action rewardReceiveHandler) {
  ShowReward(Reward::NO_START, std::move(showHandler), std::move(showErrorHandler), std::move(dismissedHandler),
             std::move(rewardReceiveHandler));
}

void AdmobManager::LoadReward(Reward which) {
  RewardSlot s = Slot(which);
  if (s.main) sph::Log::Info("广告：LoadRewardAd");
  if (s.loading) return;
  s.loading = true;
  s.ad = sph::RewardedAd::Create(s.id);
  s.ad->SetPlacement(std::string(s.placement));
  sph::Ref<AdmobManager> self = this;
  s.ad->OnLoaded.Subscribe([self, which] {
    if (!self) return;
    RewardSlot slot = self->Slot(which);
    slot.error = false;
    if (slot.main) sph::Log::Info("激励广告：HandleRewardedAdLoadegd event received");
    CallHandler(slot.loaded);
  });
  s.ad->OnFailedToLoad.Subscribe([self, which](const sph::AdError&) {
    if (!self) return;
    RewardSlot slot = self->Slot(which);
    slot.loading = false;
    slot.error = true;
  });
  s.ad->OnOpening.Subscribe([self, which] {
    if (!self) return;
    RewardSlot slot = self->Slot(which);
    if (slot.main) sph::Log::Info("激励广告：HandleRewardedAdOpening event received");
    CallHandler(slot.displayed);
  });
  s.ad->OnFailedToShow.Subscribe([self, which](const sph::AdError& error) {
    if (!self) return;
    RewardSlot slot = self->Slot(which);
    if (slot.main) sph::Log::Info("激励广告：HandleRewardedAdFailedToShow event received with message: " + error.message);
    slot.error = true;
    self->FailRewardShow(which);
  });
  s.ad->OnUserEarnedReward.Subscribe([self, which](const sph::AdReward&) {
    if (!self) return;
    RewardSlot slot = self->Slot(which);
    if (slot.main) sph::Log::Info("激励广告：领取");
    slot.finished = true;
    CallHandler(slot.received);
  });
  s.ad->OnClosed.Subscribe([self, which] {
    if (!self) return;
    RewardSlot slot = self->Slot(which);
    if (slot.main) sph::Log::Info("激励广告：关闭," + BoolText(slot.finished) + "，什么都不做");
    slot.loading = false;
  });
  s.ad->OnPaid.Subscribe([self, which](const sph::AdValue& value) {
    if (!self || !self->Slot(which).main) return;
    if (sph::NativeBridge::Platform() == sph::RuntimePlatform::ANDROID)
      self->callCmsbHelperInvoke(self->interstitialId, value, "RewardedAd_OnPaidEvent");
  });
  s.ad->LoadAd(sph::AdRequest{});
}

void AdmobManager::ShowReward(Reward which, Action show, Action showError, Action dismissed, Action reward) {
  RewardSlot s = Slot(which);
  s.displayed = std::move(show);
  s.failedToDisplay = std::move(showError);  // raised when the show fails or cannot start
  s.dismissed = std::move(dismissed);        // raised only by the resume step
  s.received = std::move(reward);
  s.finished = false;
  s.loading = false;  // a new load may start while this ad is on screen
  if (s.ad && s.ad->IsLoaded()) {
    s.ad->Show();
    return;
  }
  if (s.main) sph::Log::Info("激励广告：rewardedAd not loaded");
  FailRewardShow(which);
}

// A rewarded show that fails or cannot start never leaves the app, so no
// resume would settle it: its show-error handler runs, then its dismissed
// handler once, without the reward, and both are cleared.
void AdmobManager::FailRewardShow(Reward which) {
  RewardSlot s = Slot(which);
  s.displayed = nullptr;
  s.received = nullptr;
  s.finished = false;
  Action showError = std::move(s.failedToDisplay);
  s.failedToDisplay = nullptr;
  if (showError) showError();
  if (s.dismissed) Settle(s.dismissed);
}

// ---- revival rewarded interstitial ----

bool AdmobManager::isRevivalRewardInterstIsReady() const {
  return revivalRewardedInterstitialAd && !isLoadingRevivalRewardInterst && !isRevivalRewardAdFinished;
}

void AdmobManager::CleanRevivalRewardedInterstitialAd() {
  revivalRewardedInterstitialAd.reset();
  isLoadingRevivalRewardInterst = true;
  isRevivalRewardAdFinished = true;
}

void AdmobManager::LoadRevivalRewardAd() {
  if (isRevivalRewardInterstIsReady()) return;
  CleanRevivalRewardedInterstitialAd();
  sph::Ref<AdmobManager> self = this;
  sph::RewardedInterstitialAd::Load(
      revivalRewardedInterstitialId, sph::AdRequest{},
      [self](std::shared_ptr<sph::RewardedInterstitialAd> ad, const sph::AdError* error) {
        if (!self) return;
        if (error || !ad) {
          self->CleanRevivalRewardedInterstitialAd();
          return;
        }
        self->isLoadingRevivalRewardInterst = false;
        self->isRevivalRewardAdFinished = false;
        ad->SetPlacement("revival");
        self->revivalRewardedInterstitialAd = ad;
        ad->OnFailedToPresent.Subscribe([self](const sph::AdError& e) {
          if (!self) return;
          sph::Log::Info("---不能展示：Rewarded interstitial ad has failed to present." + e.message + "=====" +
                         e.ToString());
          self->CleanRevivalRewardedInterstitialAd();
          CallHandler(self->revivalInterstitialShowErrorHandler);
        });
        ad->OnPresented.Subscribe([self] {
          if (!self) return;
          sph::Log::Info("---正常展示：Rewarded interstitial ad has presented.");
          CallHandler(self->revivalInterRewardedShowHandler);
        });
        ad->OnDismissed.Subscribe([self] {
          if (!self) return;
          sph::Log::Info("---关闭展示：Rewarded interstitial ad has dismissed presentation.");
          CallHandler(self->revivalInterstitialDismissedHandler);
        });
        ad->OnPaid.Subscribe([](const sph::AdValue&) {
          sph::Log::Info("---付费结果：Rewarded interstitial ad has received a paid event.");
        });
      });
}

void AdmobManager::ShowRevivalRewardedInterstitialAd(Action showHandler, Action showErrorHandler,
                                                     RewardAction callback, Action dismissedHandler) {
  revivalInterRewardedShowHandler = std::move(showHandler);
  revivalInterstitialShowErrorHandler = std::move(showErrorHandler);
  revivalInterRewardedCallbackHandler = std::move(callback);
  revivalInterstitialDismissedHandler = std::move(dismissedHandler);
  if (!isRevivalRewardInterstIsReady()) {
    CleanRevivalRewardedInterstitialAd();
    return;
  }
  revivalRewardedInterstitialAd->Show(revivalInterRewardedCallbackHandler);
}

// ---- pause and resume ----

void AdmobManager::Settle(Action& dismissedHandler) {
  // Taken out before it runs, so a handler that shows the next ad keeps its new handler.
  Action handler = std::move(dismissedHandler);
  dismissedHandler = nullptr;
  handler();
  AppOpenAdManager::Instance().lastShowTime = AppOpenAdController::Now();
}

void AdmobManager::OnApplicationPause(bool pauseStatus) {
  sph::Log::Info("AdmobManager OnApplicationPause：" + BoolText(pauseStatus));
  if (!pauseStatus) {
    if (rewardedAdDismissedHandler) Settle(rewardedAdDismissedHandler);
    isRewardAdFinished = false;  // after the handler, which still reads whether the reward was earned
    if (interstitialDismissedHandler) Settle(interstitialDismissedHandler);
    isInterstitialAdFinished = false;
    if (GuideInterstitialDismissedHandler) Settle(GuideInterstitialDismissedHandler);
    isGuideInterstitialAdFinished = false;
    if (GameManager::isAdfinishCallBack) {
      GameManager::isAdfinishCallBack = false;
      sph::Time::SetTimeScale(1.0f);
    }
  }
  AppOpenAdManager::Instance().OnAppPause(pauseStatus);
}

// ---- revenue ----

// Log, build the Android ad value, and hand it to the revenue helper when its
// handle is set; this client never sets it, so the last step does not happen.
void AdmobManager::callCmsbHelperInvoke(const std::string& adUnitId, const sph::AdValue& value,
                                        const std::string& eventName) {
  sph::Log::Info((eventName.empty() ? adUnitId : eventName) + "：" + std::string(sph::AdPrecisionName(value.precision)) +
                 "," + adUnitId + "," + std::to_string(value.valueMicros));
  const sph::NativeValue adValue = AndroidClasses::NewAdValue(value);
  sph::Log::Info("cpb_test:" + eventName);
  if (!cmsbHelper) return;
  const sph::NativeValue result = sph::NativeBridge::CallStatic(cmsbHelper, "myEvent", {adUnitId, adValue});
  sph::Log::Info("callCmsbHelperInvoke：" + BoolText(sph::NativeAs<bool>(result)));
}
