/*
 * Turns game requests for ads into calls on AdmobManager and turns the client's later events back
 * into callbacks, statuses, toasts and reports. A flow first refuses when ads are closed, then
 * checks that an ad is loaded, then applies its cap if it has one, and only then shows the ad.
 * What happens afterwards runs in handlers handed to the client, so they capture what they need
 * and test references before use. Update() works apart from the flows and keeps asking for an
 * interstitial and a rewarded ad.
 */
#include "ads/GameAd.h"

#include <string>
#include <utility>

#include "ads/AdmobManager.h"
#include "ads/AppOpenAdManager.h"
#include "analytics/FirebaseManager.h"
#include "core/TimeUtil.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/Time.h"
#include "platform/ui/Toast.h"
#include "runner/GameManager.h"
#include "screens/PopupApplicationQuit.h"

namespace {

using S = Constants::E_GAMESTATUS;
using EN = FirebaseManager::EventName;

void Toast(const char* message) { sph::Toast::Show(message, sph::ToastPosition::MIDDLE); }

// Callers may pass no callback, as OnGameFinished() does with nullptr; calling an empty
// std::function would throw std::bad_function_call.
void Call(const GameAd::Action& action) {
  if (action) action();
}
void Call(const GameAd::StatusAction& action, S status) {
  if (action) action(status);
}

}  // namespace

// ---- lifecycle ----

void GameAd::Awake() {
  // The first copy keeps the role: a later one destroys its whole game object and returns before
  // it can overwrite `instance`.
  if (GameAd* first = instance.Get(); first && first != this) {
    sph::Destroy(gameObject());
    return;
  }
  instance = this;
  sph::DontDestroyOnLoad(gameObject());
}

void GameAd::Start() {
  // Starting every stamp at the current time makes the caps count from launch: with minTime 3, an
  // interstitial asked for 2 seconds after this is refused, one after 3 seconds may show.
  const int64_t now = TimeUtil::GetTimeStamp();
  lastShowAdTimeStamp = now;
  lastRewardAdTimeStamp = now;
  lastRewardAdPlusGoldTimeStamp = now;
  lastRewardAdRetryTimeStamp = now;
  lastInterstitialRewardAdRetryTimeStamp = now;
  // From here on minTime replaces the defaults of these five caps; minSHowAdGameFail is not among
  // them and keeps its own value.
  minShowAdSec = minTime;
  minRewardAdSec = minTime;
  minRewardAdPlusGoldSec = minTime;
  minRewardAdRetrySec = minTime;
  minInterstitialRewardAdRetrySec = minTime;
  if (!isClosed)
    if (AdmobManager* client = Client("InitSdk")) client->InitSdk();
}

// Reload attempts after 1, 2 … 9 seconds, then 5 … 9 over and over. Without
// a network `step` keeps growing, so the first frame with one tries at once.
void GameAd::Update() {
  step += sph::Time::deltaTime();
  if (step <= static_cast<float>(currentRetries) || !sph::Network::IsReachable()) return;
  step = 0.0f;
  // The interval moves on at each check, even when both ads are already loaded and nothing is
  // requested. With maxRetries 10, 8 becomes 9, and 9 becomes 5 because 10 is not below the bound.
  currentRetries = currentRetries + 1 < maxRetries ? currentRetries + 1 : 5;
  if (!InterstitialIsReady() && !isClosed) LoadInterstitialAd();
  if (!RewardAdIsReady() && !isClosed) LoadRewardAd();
}

// ---- pass-throughs ----

AdmobManager* GameAd::Client(const char* what) {
  // Looked up afresh on every call, so no pointer to the client is kept between frames; callers
  // must handle nullptr.
  AdmobManager* client = AdmobManager::instance.Get();
  if (!client) sph::Log::Error(std::string("GameAd: no AdmobManager; ") + what + " skipped");
  return client;
}

// A missing client reads as "no" here and in the queries below, so the flows treat it like an ad
// that isn't loaded.
bool GameAd::IsInitDone() const {
  const AdmobManager* c = Client("IsInitDone");
  return c && c->initDone;
}
bool GameAd::BannerIsShowing() const {
  const AdmobManager* c = Client("BannerIsShowing");
  return c && c->isBannerLoaded;
}
void GameAd::LoadBanner() {
  if (AdmobManager* c = Client("LoadBanner")) c->LoadBanner();
}
bool GameAd::InterstitialIsReady() const {
  const AdmobManager* c = Client("InterstitialIsReady");
  return c && c->isInterstitialLoaded();
}
void GameAd::LoadInterstitialAd() {
  if (AdmobManager* c = Client("LoadInterstitialAd")) c->LoadInterstitial();
}
bool GameAd::RewardAdIsReady() const {
  const AdmobManager* c = Client("RewardAdIsReady");
  return c && c->IsRewardAdLoaded();
}
void GameAd::LoadRewardAd() {
  if (AdmobManager* c = Client("LoadRewardAd")) c->LoadRewardAd();
}
bool GameAd::GuideInterstitialIsReady() const {
  const AdmobManager* c = Client("GuideInterstitialIsReady");
  return c && c->IsGuideInterstitialLoaded();
}
void GameAd::LoadGuideInterstitialAd() {
  if (AdmobManager* c = Client("LoadGuideInterstitialAd")) c->LoadGuideInterstitialAd();
}
bool GameAd::noStartRewardedAdIsReady() const {
  const AdmobManager* c = Client("noStartRewardedAdIsReady");
  return c && c->noStartRewardedAdIsReady();
}
void GameAd::LoadNoStartRewardedAd() {
  if (AdmobManager* c = Client("LoadNoStartRewardedAd")) c->LoadNoStartRewardedAd();
}
bool GameAd::RevivalRewardAdIsReady() const {
  const AdmobManager* c = Client("RevivalRewardAdIsReady");
  return c && c->isRevivalRewardInterstIsReady();
}
void GameAd::LoadRevivalRewardAd() {
  if (AdmobManager* c = Client("LoadRevivalRewardAd")) c->LoadRevivalRewardAd();
}

// ---- helpers ----

bool GameAd::RefusedAsClosed() const {
  // The flows return straight after a refusal, so the toast is its only sign and none of their
  // callbacks run.
  if (!isClosed) return false;
  Toast(ADS_CLOSED_TOAST);
  return true;
}

void GameAd::Report(std::string_view eventName) {
  // A missing reporter costs only the event: the handler that reports carries on.
  if (FirebaseManager* reporter = FirebaseManager::instance.Get())
    reporter->RepoetEvent(eventName);
  else
    sph::Log::Error("GameAd: no FirebaseManager; report '" + std::string(eventName) + "' dropped");
}

// Writes the time that AppOpenAdManager compares on a resume, which holds back an app-open ad
// right after another ad closes. Instance() creates the controller if it doesn't exist yet.
void GameAd::StampAppOpen() { AppOpenAdManager::Instance().lastShowTime = AppOpenAdController::Now(); }

// ---- flows ----

void GameAd::ShowGuideInterstitial(StatusAction closeCallBack, Action callback) {
  if (RefusedAsClosed()) return;
  AdmobManager* client = Client("ShowGuideInterstitial");
  if (!client || !client->IsGuideInterstitialLoaded()) {
    Call(closeCallBack, S::GUIDE_AD_NO_READY);
    return;
  }
  // The status callback hears about showing and show errors, while `callback` runs only on
  // closing, before the app-open stamp is written.
  client->ShowGuideInterstitial([closeCallBack] { Call(closeCallBack, S::GUIDE_AD_SHOWING); },
                                [closeCallBack] { Call(closeCallBack, S::GUIDE_AD_SHOWERR); },
                                [callback] {
                                  Call(callback);
                                  StampAppOpen();
                                });
}

// Every outcome reaches the one callback as a status. Closing and earning arrive separately, so
// X3Gold_AD_DISMISSED alone doesn't say whether the reward was earned; X3Gold_AD_RECEIVE does.
void GameAd::ShowGoldX3RewardAd(StatusAction closeCallBack) {
  if (RefusedAsClosed()) return;
  AdmobManager* client = Client("ShowGoldX3RewardAd");
  if (!client || !client->IsRewardAdLoaded()) {
    Call(closeCallBack, S::X3Gold_AD_NO_READY);
    return;
  }
  client->ShowRewardedAd([closeCallBack] { Call(closeCallBack, S::X3Gold_AD_SHOWING); },
                         [closeCallBack] { Call(closeCallBack, S::X3Gold_AD_SHOW_ERROR); },
                         [closeCallBack] {
                           Call(closeCallBack, S::X3Gold_AD_DISMISSED);
                           StampAppOpen();
                         },
                         [closeCallBack] { Call(closeCallBack, S::X3Gold_AD_RECEIVE); });
}

void GameAd::OnRetryReward(StatusAction closeCallBack, Action callback) {
  if (RefusedAsClosed()) return;
  AdmobManager* client = Client("OnRetryReward");
  if (!client || !client->IsRewardAdLoaded()) {
    Call(closeCallBack, S::DEAD_AD_NO_READY);
    return;
  }
  const int64_t now = TimeUtil::GetTimeStamp();
  // Readiness was tested first, so an unloaded ad is reported as not ready even inside the cap.
  // With a stamp of 100 and a cap of 3, a call at 102 is too frequent and one at 103 goes on.
  if (now - lastRewardAdRetryTimeStamp < minRewardAdRetrySec) {
    Call(closeCallBack, S::DEAD_AD_TO_FREQUENTLY);
    return;
  }
  // Stamped before the show, so an attempt that ends in a show error also starts the cap.
  lastRewardAdRetryTimeStamp = now;
  // The closing handler runs later, when the client may be gone; it tests this reference before
  // reading isRewardAdFinished.
  sph::Ref<AdmobManager> ref = client;
  client->ShowRewardedAd(
      [closeCallBack] {
        Call(closeCallBack, S::DEAD_AD_SHOWING);
        Report(EN::AD_REWARD_RETRY_SHOW);
      },
      [closeCallBack] {
        Call(closeCallBack, S::DEAD_AD_SHOWERR);
        Report(EN::AD_REWARD_RETRY_SHOW_ERR);
      },
      [ref, closeCallBack, callback] {
        // Exactly one of the two callbacks runs on closing: `callback` when the client marks the
        // reward as finished, otherwise the DEAD_AD_CLOSED status.
        if (ref && ref->isRewardAdFinished)
          Call(callback);
        else
          Call(closeCallBack, S::DEAD_AD_CLOSED);
        StampAppOpen();
        Report(EN::AD_REWARD_RETRY_SHOW_CLOSE);
      },
      [] { Report(EN::AD_REWARD_RETRY_SHOW_RECEIVE); });
}

void GameAd::OnGoldReward(Action closeCallBack, Action callback) {
  if (RefusedAsClosed()) return;
  AdmobManager* client = Client("OnGoldReward");
  if (!client || !client->IsRewardAdLoaded()) {
    Toast(NOT_READY_TOAST);
    Call(closeCallBack);
    return;
  }
  const int64_t now = TimeUtil::GetTimeStamp();
  // Measured from the policy's start, not from the last gold ad.
  if (now - lastRewardAdTimeStamp < minRewardAdPlusGoldSec) {
    Toast(NOT_READY_TOAST);
    return;
  }
  // This is the stamp OnRetryReward() checks, so a gold ad shown at 200 with a retry cap of 3
  // blocks a retry until 203.
  lastRewardAdRetryTimeStamp = now;
  sph::Ref<AdmobManager> ref = client;
  client->ShowRewardedAd([] { Report(EN::AD_REWARD_RETRY_SHOW); },
                         [] {
                           Toast(SHOW_ERROR_TOAST);
                           Report(EN::AD_REWARD_RETRY_SHOW_ERR);
                         },
                         [ref, closeCallBack, callback] {
                           if (ref && ref->isRewardAdFinished)
                             Call(callback);
                           else
                             Call(closeCallBack);
                           StampAppOpen();
                           Report(EN::AD_REWARD_RETRY_SHOW_CLOSE);
                         },
                         [] { Report(EN::AD_REWARD_RETRY_SHOW_RECEIVE); });
}

void GameAd::ShowInterstitial(Action showErrorCallback, Action dismissedCallback) {
  if (RefusedAsClosed()) return;
  if (!InterstitialIsReady()) {
    Call(showErrorCallback);
    return;
  }
  // Inside the cap the call ends quietly, with neither callback run; showErrorCallback is for a
  // missing ad or a failed show.
  if (TimeUtil::GetTimeStamp() - lastShowAdTimeStamp < minShowAdSec) return;
  ShowInterstitialAd(std::move(showErrorCallback), std::move(dismissedCallback), false);
}

void GameAd::OnGameFinished() {
  if (RefusedAsClosed()) return;
  if (!InterstitialIsReady()) return;
  // Same stamp as ShowInterstitial() but a different cap: after a dismissal at 500, with caps of 3
  // and 10, that flow may show again from 503 and this one from 510.
  if (TimeUtil::GetTimeStamp() - lastShowAdTimeStamp < minSHowAdGameFail) return;
  ShowInterstitialAd(nullptr, nullptr, true);
}

// The dismissal handler runs twice (the ad's close and the resume); the
// second run is the one that finds isAdfinishCallBack and restarts the clock.
void GameAd::ShowInterstitialAd(Action showErrorCallback, Action dismissedCallback, bool logToShow) {
  AdmobManager* client = Client("ShowInterstitial");
  // Leaving before the time scale changes matters: without a client no handler would ever set it
  // back to 1.
  if (!client) return;
  // Stamped now and again on dismissal, so the time spent watching the ad doesn't use up the cap.
  lastShowAdTimeStamp = TimeUtil::GetTimeStamp();
  sph::Time::SetTimeScale(0.0f);
  if (logToShow) sph::Log::Info("插屏--toShow");
  // The dismissal handler can outlive this object, so it restamps only if the reference still
  // holds.
  sph::Ref<GameAd> self = this;
  client->ShowInterstitial([] { Report(EN::AD_INTERST_SHOW); },
                           [showErrorCallback] {
                             sph::Time::SetTimeScale(1.0f);
                             Call(showErrorCallback);
                             Report(EN::AD_INTERST_SHOW_ERR);
                           },
                           [self, dismissedCallback] {
                             // Set on both runs of this handler. The clock isn't restarted here,
                             // unlike in the error handler, and dismissedCallback must tolerate
                             // being called twice.
                             GameManager::isAdfinishCallBack = true;
                             Call(dismissedCallback);
                             Report(EN::CLICK_AD_CLOSE_INTERST);
                             if (self) self->lastShowAdTimeStamp = TimeUtil::GetTimeStamp();
                             StampAppOpen();
                           });
}

void GameAd::ShowNoStartRewardedAd(StatusAction closeCallBack, Action callback) {
  if (RefusedAsClosed()) return;
  AdmobManager* client = Client("ShowNoStartRewardedAd");
  if (!client || !client->noStartRewardedAdIsReady()) {
    Toast(NOT_READY_TOAST);
    return;
  }
  client->ShowNoStartRewardedAd(
      nullptr, nullptr,
      [] {
        // On closing, RECEIVE becomes RECEIVE_DONE and any other state becomes NOT_RECEIVE_DONE,
        // so the reward handler below has to run first for the reward to count.
        if (PopupApplicationQuit* popup = PopupApplicationQuit::Instance.Get())
          popup->notStartEnum = popup->notStartEnum == NOTSTARTENUM::RECEIVE ? NOTSTARTENUM::RECEIVE_DONE
                                                                              : NOTSTARTENUM::NOT_RECEIVE_DONE;
      },
      [] {
        // Only a popup still in SHOWING moves to RECEIVE; a reward that arrives after closing
        // changes nothing.
        if (PopupApplicationQuit* popup = PopupApplicationQuit::Instance.Get())
          if (popup->notStartEnum == NOTSTARTENUM::SHOWING) popup->notStartEnum = NOTSTARTENUM::RECEIVE;
      });
}
