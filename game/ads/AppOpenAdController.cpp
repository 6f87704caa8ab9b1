/*
 * Holds one app-open ad and shows it when the app returns to the front. OnAppPause drives this: a
 * pause records whether a full-screen ad caused it, and a resume must pass the guide, full-screen
 * and interval checks before ShowAdIfAvailable runs. A show that closes or fails drops the ad and
 * starts the next load.
 */
#include "ads/AppOpenAdController.h"

#include <charconv>
#include <utility>

#include "core/Constants.h"
#include "platform/Engine.h"
#include "platform/FloatChars.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"

namespace {

std::string SecondsText(double seconds) {
  char buf[32];
  const auto res = sph::ToChars(buf, buf + sizeof buf, seconds);
  return std::string(buf, res.ptr);
}

}  // namespace

// Relies on the members being declared in this order: AD_UNIT_ID copies the parameter before it is
// moved from, and loadTime is set before lastShowTime reads it. The initial stamp makes the first
// show wait out MIN_SHOW_INTERVALS too.
AppOpenAdController::AppOpenAdController(std::string productionUnitId, std::string testUnitId)
    : AD_UNIT_ID(productionUnitId),
      loadTime(Now()),
      lastShowTime(loadTime),
      productionUnitId_(std::move(productionUnitId)),
      testUnitId_(std::move(testUnitId)) {}

AppOpenAdController::DateTime AppOpenAdController::Now() { return sph::WallClock::Current().UnixTicks(); }

double AppOpenAdController::SecondsBetween(DateTime from, DateTime to) {
  return static_cast<double>(to - from) / static_cast<double>(sph::TICKS_PER_SECOND);
}

void AppOpenAdController::LoadAd() {
  initADID();
  isLoadingAd = true;
  std::weak_ptr<AppOpenAdController> weak = weak_from_this();
  sph::AppOpenAd::Load(AD_UNIT_ID, sph::AdOrientation::PORTRAIT, sph::AdRequest{},
                       [weak](std::shared_ptr<sph::AppOpenAd> loaded, const sph::AdError* error) {
                         auto self = weak.lock();
                         if (!self) return;
                         sph::Log::Info("开屏：加载完成 " + self->AD_UNIT_ID);
                         self->isLoadingAd = false;
                         if (error || !loaded) {
                           sph::Log::Info("广告：加载失败");
                           sph::Log::Info("广告：Failed to load the ad. (reason: " +
                                          (error ? error->message : std::string()) + ")");
                           return;
                         }
                         loaded->SetPlacement(self->placement());
                         self->ad = std::move(loaded);
                         // Age counts from arrival, not from the request. A failed load returned
                         // earlier, leaving a previously held ad and its loadTime unchanged.
                         self->loadTime = Now();
                         sph::Log::Info("广告：加载成功");
                       });
}

bool AppOpenAdController::IsAdAvailable() {
  sph::Log::Info("广告：IsAdAvailable-0");
  if (!ad) {
    sph::Log::Info("广告：IsAdAvailable-ad = null");
    return false;
  }
  return SecondsBetween(loadTime, Now()) < MAX_AD_AGE_SECONDS;
}

void AppOpenAdController::ShowAdIfAvailable() {
  if (!IsAdAvailable()) {
    // A missing or expired ad is replaced for a later call, not shown in this one; a load already
    // running is not doubled.
    if (!isShowingAd && !isLoadingAd) LoadAd();
    return;
  }
  // Our handlers only: a second call before the first show ended must not double them.
  ad->OnDismissed.Clear();
  ad->OnFailedToPresent.Clear();
  ad->OnPresented.Clear();
  ad->OnImpression.Clear();
  ad->OnPaid.Clear();
  // The controller holds the ad and the ad holds these handlers, so capturing a shared pointer
  // would form an ownership cycle.
  std::weak_ptr<AppOpenAdController> weak = weak_from_this();
  ad->OnDismissed.Subscribe([weak] {
    auto self = weak.lock();
    if (!self) return;
    sph::Log::Info("广告：Closed app open ad");
    self->ad.reset();
    self->isShowingAd = false;
    // Stamped at closing, so the interval excludes the time the ad was on screen.
    self->lastShowTime = Now();
    self->LoadAd();
  });
  ad->OnFailedToPresent.Subscribe([weak](const sph::AdError& error) {
    auto self = weak.lock();
    if (!self) return;
    sph::Log::Info("广告：Failed to present the ad (reason: " + error.message + ")");
    // lastShowTime stays as it was, so a failed show does not delay the next attempt.
    self->ad.reset();
    self->LoadAd();
  });
  ad->OnPresented.Subscribe([weak] {
    auto self = weak.lock();
    if (!self) return;
    sph::Log::Info("广告：Displayed app open ad");
    self->isShowingAd = true;
  });
  ad->OnImpression.Subscribe([] { sph::Log::Info("广告：Recorded ad impression"); });
  ad->OnPaid.Subscribe([weak](const sph::AdValue& value) {
    if (auto self = weak.lock()) self->OnPaidEvent(value);
  });
  ad->Show();
}

bool AppOpenAdController::checkLastShowTime() const {
  // Inclusive: exactly RECENT_SHOW_SECONDS still counts as recent.
  return SecondsBetween(lastShowTime, Now()) <= RECENT_SHOW_SECONDS;
}

void AppOpenAdController::OnAppPause(bool paused) {
  // Written before the guide check below, so a controller whose writesGuide() holds passes that
  // check on the same resume.
  if (writesGuide()) sph::Prefs::SetInt(Constants::COMMON::GUIDE, 1);
  if (paused) {
    const sph::Engine* engine = sph::Engine::CurrentOrNull();
    // Kept for the matching resume to read; without an engine the pause counts as an ordinary one.
    pausedForFullScreenAd_ = engine && engine->IsPausedBy(sph::PauseSource::FULL_SCREEN_AD);
    return;
  }
  if (sph::Prefs::GetInt(Constants::COMMON::GUIDE, 0) == 0) return;
  // The end of a full-screen ad is no return to the app. Each client stamps
  // only its own controller, so without this the other client's app-open ad
  // would follow straight after the first client's rewarded or interstitial ad.
  if (std::exchange(pausedForFullScreenAd_, false)) {
    // The exchange has already cleared the mark, so one ad suppresses one resume.
    sph::Log::Info("广告：--全屏广告刚关闭");
    return;
  }
  sph::Log::Info("广告：回到前台");
  const double interval = SecondsBetween(lastShowTime, Now());
  sph::Log::Info("广告：间隔时间：" + SecondsText(interval));
  if (interval < MIN_SHOW_INTERVALS) {
    sph::Log::Info("广告：--间隔时间太短");
    return;
  }
  ShowAdIfAvailable();
}
