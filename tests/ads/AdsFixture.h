#pragma once
// A fresh engine, settings store, ad network simulator, native bridge and
// wall clock per test. Frames are stepped by hand at 60 a second and the
// manual wall clock moves with them, so ads load and play with the
// simulator's own latency and length, and stamps follow the frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdMob.h"
#include "ads/AdmobManager.h"
#include "ads/AppOpenAdManager.h"
#include "ads/AppOpenAdmob.h"
#include "ads/FollowGameAd.h"
#include "ads/GameAd.h"
#include "analytics/FirebaseManager.h"
#include "core/Constants.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/NativeBridge.h"
#include "runner/GameManager.h"

namespace adstest {

inline void ResetAdsWorld() {
  sph::AdNetwork::Reset();
  sph::NativeBridge::Reset();
  sph::Network::SetReachable(true);
  sph::AnalyticsSdk::Reset();
  Constants::MODE = Constants::DEBUG_MODE::PROD;
  GameManager::isAdfinishCallBack = false;
  AppOpenAdManager::DropInstance();
  AppOpenAdmob::DropInstance();
  AdMob::playerClass = AdMob::context = AdMob::utilHelper = AdMob::cmsbHelper = {};
}

// How the simulated user watches a rewarded ad, and whether that earns the reward.
struct WatchCase {
  sph::AdBehaviour::Watch watch;
  bool earned;
};
inline constexpr WatchCase WATCH_CASES[] = {{sph::AdBehaviour::Watch::FULL, true},
                                            {sph::AdBehaviour::Watch::EARLY, false}};

struct AdsFixture : ::testing::Test {
  static constexpr double FRAME = 1.0 / 60.0;

  // Every format watched this way, otherwise as by default.
  static void Watch(sph::AdBehaviour::Watch watch) {
    sph::AdBehaviour b;
    b.watch = watch;
    sph::AdNetwork::Configure(b);
  }
  // Every load fails after `latency` seconds.
  static void NoFill(double latency = 0.5) {
    sph::AdBehaviour b;
    b.fill = sph::AdBehaviour::Fill::NEVER;
    b.latencySeconds = latency;
    sph::AdNetwork::Configure(b);
  }

  AdsFixture() {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    ResetAdsWorld();
    sph::WallClock::Use(clock);
    engine = std::make_unique<sph::Engine>();
  }
  ~AdsFixture() override {
    engine.reset();
    ResetAdsWorld();
    sph::WallClock::Use(nullptr);
  }

  // Runs frames for `seconds` of real time; the wall clock moves along.
  void Run(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / FRAME));
    for (int i = 0; i < frames; ++i) Frame();
  }
  void Frame() {
    clock->Advance(FRAME);
    engine->Frame(FRAME);
  }
  // Runs frames until `done` holds; false when `limit` seconds pass first.
  bool RunUntil(const std::function<bool()>& done, double limit = 30.0) {
    for (double t = 0; t < limit; t += FRAME) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // The app leaves the front and comes back, as when the window is minimised.
  void PauseApp() { engine->SetApplicationPaused(true, sph::PauseSource::HOST); }
  void ResumeApp() { engine->SetApplicationPaused(false, sph::PauseSource::HOST); }
  bool AdOnScreen() const { return sph::AdNetwork::Showing().has_value(); }

  template <class T>
  T* Make(const std::string& name) {
    return sph::CreateObject(name)->AddComponent<T>();
  }

  // A reporter that is ready at once; the service's record starts empty.
  void ReadyAnalytics() {
    sph::AnalyticsSdk::Configure({sph::AnalyticsDependencyStatus::Available(), 0.0, false});
    Make<FirebaseManager>("Firebase");
    Frame();
    sph::AnalyticsSdk::ClearLoggedEvents();
  }
  static std::vector<std::string> Reports() {
    std::vector<std::string> names;
    for (const auto& e : sph::AnalyticsSdk::LoggedEvents()) names.push_back(e.name);
    return names;
  }

  // The simulator's events of one slot (placement), in order.
  static std::vector<std::string> AdEvents(const std::string& slot) {
    std::vector<std::string> out;
    for (const auto& e : sph::AdNetwork::LoggedEvents())
      if (e.slot == slot) out.push_back(e.event);
    return out;
  }
  // Game times of one event of one format.
  static std::vector<double> EventTimes(sph::AdFormat format, const std::string& event) {
    std::vector<double> out;
    for (const auto& e : sph::AdNetwork::LoggedEvents())
      if (e.format == format && e.event == event) out.push_back(e.gameSeconds);
    return out;
  }

  std::shared_ptr<sph::ManualWallClock> clock = std::make_shared<sph::ManualWallClock>();
  std::unique_ptr<sph::Engine> engine;
};

}  // namespace adstest
