#pragma once
// The app-open ad of one ad client: keeps one loaded app-open ad, drops it
// after 4 hours, and shows it when the app comes back to the front, unless
// the game was paused only briefly or a full-screen ad of the same client
// was settled within MIN_SHOW_INTERVALS seconds (the client stamps
// `lastShowTime` whenever it settles one of its own ads). The resume that
// ends a full-screen ad (of either client) is not a return to the app.
//
// Two controllers share this design, one per client: AppOpenAdmob (AdMob)
// and AppOpenAdManager (AdmobManager). They differ in which unit id they load,
// what they do with paid events and whether a pause writes the "guide" key.
// Each is a plain object (no scene object), created on first use through its
// class-wide Instance() and kept until the app ends.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdk/AdNetwork.h"

class AdUnits;

class AppOpenAdController : public std::enable_shared_from_this<AppOpenAdController> {
 public:
  // A UTC date-time: 100-ns ticks since 1970-01-01T00:00:00Z on the game's wall clock.
  using DateTime = int64_t;

  // Minimum whole seconds between `lastShowTime` and a resume that may show an ad.
  static constexpr int32_t MIN_SHOW_INTERVALS = 5;
  // A held ad is shown only while younger than this (seconds).
  static constexpr double MAX_AD_AGE_SECONDS = 4.0 * 3600.0;
  // checkLastShowTime(): an ad counts as just shown for this long (seconds).
  static constexpr double RECENT_SHOW_SECONDS = 2.0;

  virtual ~AppOpenAdController() = default;

  std::string AD_UNIT_ID;             // unit used for loading
  std::shared_ptr<sph::AppOpenAd> ad;  // the loaded ad, if any
  bool isShowingAd = false;           // an app-open ad is on screen
  bool isLoadingAd = false;           // a load is in flight
  DateTime loadTime = 0;              // when `ad` was loaded
  DateTime lastShowTime = 0;          // when an ad was last shown or settled (written by the clients too)

  // Sets the unit id, then starts loading an app-open ad.
  void LoadAd();
  // An ad is held and was loaded less than 4 hours ago.
  bool IsAdAvailable();
  // Shows the held ad, or starts a load when none is usable and none is in flight or showing.
  void ShowAdIfAvailable();
  // At most 2 seconds since `lastShowTime`.
  bool checkLastShowTime() const;
  // Every pause (true) and resume (false) of the app, forwarded by the owning client.
  void OnAppPause(bool paused);

  // The wall clock's current UTC date-time.
  static DateTime Now();
  // Seconds from `from` to `to` (negative when `to` is earlier).
  static double SecondsBetween(DateTime from, DateTime to);

 protected:
  AppOpenAdController(std::string productionUnitId, std::string testUnitId);

  // Picks AD_UNIT_ID for the next load (and logs it).
  virtual void initADID() = 0;
  virtual void OnPaidEvent(const sph::AdValue& value) {}
  // AppOpenAdmob marks the guide as seen on every pause and resume.
  virtual bool writesGuide() const { return false; }
  // The slot name the ad carries in the ad network's event log.
  virtual const char* placement() const = 0;

  const std::string productionUnitId_;
  const std::string testUnitId_;

 private:
  bool pausedForFullScreenAd_ = false;  // the last pause was a full-screen ad covering the game
};
