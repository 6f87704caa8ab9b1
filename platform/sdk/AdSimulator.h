#pragma once
// The ad network simulator's clock for one engine: pending initialisations
// and loads, the full-screen ad on screen and the banners it loaded. It runs
// in RealTimeUpdate, so ads go on while the app is paused, and raises every
// event from there, never inside the call that asked for it. Created by
// AdNetwork on the current engine when first needed; when that engine goes,
// whatever was pending or playing goes with it, unanswered.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/sdk/AdNetwork.h"

namespace sph {

class AdSimulator final : public EngineSystem {
 public:
  explicit AdSimulator(Engine& engine);
  ~AdSimulator() override;

  // The current engine's simulator, created on first use. Without an engine
  // there is no frame loop to answer from: an error naming `request` is
  // logged and null returned.
  static AdSimulator* ForCurrentEngine(std::string_view request);
  // The current engine's simulator if it has one (never creates).
  static AdSimulator* OnCurrentEngine();

  void Initialize(std::function<void()> onComplete);
  void Load(const std::shared_ptr<BannerView>& banner);
  void Load(const std::shared_ptr<InterstitialAd>& ad);
  void Load(const std::shared_ptr<RewardedAd>& ad);
  void LoadRewardedInterstitial(std::string unitId, RewardedInterstitialAd::LoadCallback callback);
  void LoadAppOpen(std::string unitId, AppOpenAd::LoadCallback callback);
  void Show(const std::shared_ptr<InterstitialAd>& ad);
  void Show(const std::shared_ptr<RewardedAd>& ad);
  void Show(const std::shared_ptr<RewardedInterstitialAd>& ad);
  void Show(const std::shared_ptr<AppOpenAd>& ad);
  void TapBanner();
  void UserClose();

  std::optional<ShowingAd> Showing() const;
  std::optional<ShowingBanner> VisibleBanner() const;
  // The visible banner's strip, at the bottom or the top.
  ScreenInsets CoveredInsets(glm::ivec2 screen) const override;
  // Initialisations, loads and banner taps not yet answered.
  size_t PendingCount() const { return timers_.size(); }

  // Forgets everything pending, the ad on screen (no events) and the banners;
  // resumes the app when an ad of this simulator paused it.
  void Clear();

  void RealTimeUpdate(double realSeconds) override;

 private:
  enum class Step { OPENING, IMPRESSION, PAID, REWARD, CLOSED };

  struct Timer {
    double due = 0;  // engine real seconds
    uint64_t seq = 0;
    std::function<void()> fire;
  };

  // Decided when the load is asked for: whether the network fills it.
  struct LoadPlan {
    bool filled = true;
    AdResponseInfo response;
  };

  struct Playing {
    uint64_t id = 0;
    AdFormat format = AdFormat::INTERSTITIAL;
    std::string unitId;
    std::string placement;
    double lengthSeconds = 0;
    double closeAtSeconds = 0;  // when the simulated user closes it (not interactive)
    bool rewardedKind = false;
    bool opened = false;
    double elapsedSeconds = 0;
    bool closeRequested = false;  // UserClose
    std::function<void(Step)> raise;  // raises a step on the ad object, if it is still there
  };

  void After(double seconds, std::function<void()> fire);
  LoadPlan Plan(const AdBehaviour& behaviour);
  std::shared_ptr<BannerView> FindVisibleBanner() const;

  template <class T>
  void LoadObject(const std::shared_ptr<T>& ad);
  template <class T>
  void CompleteObjectLoad(const std::weak_ptr<T>& weak, const LoadPlan& plan);
  template <class T>
  void LoadClassWide(AdFormat format, std::string unitId, std::function<void(std::shared_ptr<T>, const AdError*)> callback);
  template <class T>
  void ShowFullScreen(const std::shared_ptr<T>& ad);
  template <class T>
  static std::function<void(Step)> Raiser(std::weak_ptr<T> weak, AdValue value);
  template <class T, class F>
  static void Emit(T& ad, std::string_view event, F&& raise);

  void OpenPlaying();
  void AdvancePlaying(double realSeconds);
  void ClosePlaying(bool earned);
  void ReleasePause();

  Engine& engine_;
  std::vector<Timer> timers_;
  uint64_t nextSeq_ = 0;
  // Bumped by Clear, so callbacks already collected for this frame stop.
  uint64_t epoch_ = 0;
  std::optional<Playing> playing_;
  uint64_t nextPlayingId_ = 1;
  bool holdsPause_ = false;  // this simulator paused the engine for an ad on screen
  std::vector<std::weak_ptr<BannerView>> banners_;
};

}  // namespace sph
