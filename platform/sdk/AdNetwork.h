#pragma once
// The mobile ad network as the game sees it: initialisation, banner views,
// interstitial, rewarded, rewarded-interstitial and app-open ads, each with
// load / is-loaded / show / destroy and the events a real network raises.
// A binding to a real network would replace the implementation behind these
// calls; the game's ad clients (game/ads) know nothing else.
//
// This implementation is a simulator driven by settings (AdBehaviour, one per
// format, changeable while the game runs), so tests and scenario scripts
// choose fill, latency, ad length, how the user watches, show failures, the
// paid value and whether the network is there (sph::Network).
//
// Time. The simulator runs on real seconds fed by the current engine's frame
// loop (an EngineSystem's RealTimeUpdate), also while the app is paused: an
// ad's own clock keeps going while the scene stands still. Events are raised
// from the frame thread only, never inside the call that caused them.
//
// A full-screen ad (interstitial, rewarded, rewarded interstitial, app-open)
// pauses the app when it opens and resumes it when it closes, through
// Engine::SetApplicationPaused(…, PauseSource::FULL_SCREEN_AD), the same path
// the desktop front end takes when the window is minimised. Order of events
// for one shown ad:
//   opening / presented, impression, paid   (then the app pauses)
//   … the ad plays for its length …
//   reward earned (rewarded kinds, only when watched to the end)
//   closed / dismissed                      (then the app resumes)
// A show that fails raises failed-to-show / failed-to-present and never
// pauses. Only one full-screen ad plays at a time; a second Show while one
// plays fails to show. The ad opens in the frame after Show, and a frame
// that opens an ad never closes it.
//
// Loads. Fill (and a CHANCE draw) is decided when the load is asked for; the
// network is asked when it completes, so a request out when the connection
// drops fails with AD_ERROR_NETWORK. An ad is shown once: after a show that
// played or failed (show error) it reads as not loaded until loaded again.
// Without a current engine nothing could answer: requests log an error and
// are dropped. A destroyed ad object raises nothing more; one its owner
// freed is dropped (an ad on screen still closes and resumes the app).
//
// Headless, the user is simulated by AdBehaviour::watch. In an interactive
// window (SetInteractive(true)) the user closes the ad with the close button
// (UserClose); the reward is earned once the ad has played for its length.
//
// Every raised event is kept in memory (LoggedEvents) and, with a log file
// set, appended as one JSON line, flushed as written:
//   {"format":"rewarded","slot":"<placement or unit id>","event":"loaded",
//    "time":<game seconds>,"unix":<UTC seconds>}
//
// All of this is used from the frame thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sph {

class AdSimulator;

enum class AdFormat { BANNER, INTERSTITIAL, REWARDED, REWARDED_INTERSTITIAL, APP_OPEN };
inline constexpr int AD_FORMAT_COUNT = 5;
// "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open".
std::string_view AdFormatName(AdFormat format);

// A default ad request: no keywords, no extras.
struct AdRequest {};

struct AdResponseInfo {
  std::string responseId;
  std::string adapterName;  // the mediation adapter that answered
  std::string ToString() const;
};

// Why a load or a show failed.
struct AdError {
  std::string domain;
  int code = 0;
  std::string message;
  std::string cause;  // the underlying error's text, empty when none
  AdResponseInfo responseInfo;
  std::string ToString() const;  // one line naming all of the above
};

// Error codes the simulator uses (as real networks number them).
inline constexpr int AD_ERROR_INTERNAL = 0;
inline constexpr int AD_ERROR_INVALID_REQUEST = 1;
inline constexpr int AD_ERROR_NETWORK = 2;
inline constexpr int AD_ERROR_NO_FILL = 3;
inline constexpr int AD_ERROR_NOT_READY = 4;     // shown before loaded, or already shown
inline constexpr int AD_ERROR_SHOW_FAILED = 5;   // the ad could not be shown

enum class AdPrecision { UNKNOWN = 0, ESTIMATED = 1, PUBLISHER_PROVIDED = 2, PRECISE = 3 };
// "UNKNOWN", "ESTIMATED", "PUBLISHER_PROVIDED", "PRECISE".
std::string_view AdPrecisionName(AdPrecision precision);

// The revenue of one paid event.
struct AdValue {
  AdPrecision precision = AdPrecision::UNKNOWN;
  int64_t valueMicros = 0;  // millionths of the currency unit
  std::string currencyCode = "USD";
};

struct AdReward {
  std::string type = "reward";
  double amount = 1.0;
};

enum class AdPosition { TOP, BOTTOM };
enum class AdOrientation { PORTRAIT, LANDSCAPE };

// A banner's size in screen pixels.
struct AdSize {
  int width = 0;
  int height = 0;
  // The anchored adaptive size for the full screen width in the current
  // orientation (height about a seventh of the width, 50 … 90 points).
  static AdSize AnchoredAdaptiveFullWidth();
};

// One event of an ad object: handlers subscribed in order, all called.
template <class... Args>
class AdEvent {
 public:
  void Subscribe(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
  void Clear() { handlers_.clear(); }
  bool Empty() const { return handlers_.empty(); }
  // Copies the list first: a handler may subscribe or clear while it runs.
  void Raise(Args... args) const {
    auto copy = handlers_;
    for (auto& h : copy)
      if (h) h(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> handlers_;
};

// Every ad object: its unit id, and a placement name of the game's own
// (which slot asked for it; shown in the event log and by the front end).
class AdObject {
 public:
  virtual ~AdObject() = default;
  const std::string& unitId() const { return unitId_; }
  const std::string& placement() const { return placement_; }
  void SetPlacement(std::string placement) { placement_ = std::move(placement); }
  virtual AdFormat format() const = 0;
  // Who answered the last completed load (empty before one completed).
  const AdResponseInfo& responseInfo() const { return responseInfo_; }

 protected:
  explicit AdObject(std::string unitId) : unitId_(std::move(unitId)) {}

 private:
  friend class AdSimulator;
  std::string unitId_;
  std::string placement_;
  AdResponseInfo responseInfo_;
};

class BannerView final : public AdObject, public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);
  AdFormat format() const override { return AdFormat::BANNER; }
  void LoadAd(const AdRequest& request);
  void Show();     // shown by default once loaded
  void Hide();
  void Destroy();  // gone from the screen; raises nothing more
  bool IsDestroyed() const { return destroyed_; }
  float GetHeightInPixels() const;
  float GetWidthInPixels() const;
  AdPosition position() const { return position_; }

  AdEvent<> OnLoaded;
  AdEvent<const AdError&> OnFailedToLoad;
  AdEvent<> OnOpening;  // the player tapped the banner (AdNetwork::TapBanner)
  AdEvent<> OnClosed;   // … and came back from what it opened
  AdEvent<const AdValue&> OnPaid;

 private:
  friend class AdNetwork;
  friend class AdSimulator;  // the simulator behind these calls (AdSimulator.h)
  BannerView(std::string unitId, AdSize size, AdPosition position);
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
};

class InterstitialAd final : public AdObject, public std::enable_shared_from_this<InterstitialAd> {
 public:
  static std::shared_ptr<InterstitialAd> Create(std::string unitId);
  AdFormat format() const override { return AdFormat::INTERSTITIAL; }
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();
  void Destroy();

  AdEvent<> OnLoaded;
  AdEvent<const AdError&> OnFailedToLoad;
  AdEvent<> OnOpening;
  AdEvent<> OnClosed;
  AdEvent<const AdError&> OnFailedToShow;
  AdEvent<const AdValue&> OnPaid;

 private:
  friend class AdNetwork;
  friend class AdSimulator;  // the simulator behind these calls (AdSimulator.h)
  explicit InterstitialAd(std::string unitId) : AdObject(std::move(unitId)) {}
  bool loaded_ = false;
  bool used_ = false;  // shown once already
  bool destroyed_ = false;
};

class RewardedAd final : public AdObject, public std::enable_shared_from_this<RewardedAd> {
 public:
  static std::shared_ptr<RewardedAd> Create(std::string unitId);
  AdFormat format() const override { return AdFormat::REWARDED; }
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();
  void Destroy();

  AdEvent<> OnLoaded;
  AdEvent<const AdError&> OnFailedToLoad;
  AdEvent<> OnOpening;
  AdEvent<const AdError&> OnFailedToShow;
  AdEvent<const AdReward&> OnUserEarnedReward;
  AdEvent<> OnClosed;
  AdEvent<const AdValue&> OnPaid;

 private:
  friend class AdNetwork;
  friend class AdSimulator;  // the simulator behind these calls (AdSimulator.h)
  explicit RewardedAd(std::string unitId) : AdObject(std::move(unitId)) {}
  bool loaded_ = false;
  bool used_ = false;
  bool destroyed_ = false;
};

// Loaded by a class-wide call that hands over the ad (or an error).
class RewardedInterstitialAd final : public AdObject, public std::enable_shared_from_this<RewardedInterstitialAd> {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;
  static void Load(std::string unitId, const AdRequest& request, LoadCallback callback);
  AdFormat format() const override { return AdFormat::REWARDED_INTERSTITIAL; }
  void Show(std::function<void(const AdReward&)> onReward);
  void Destroy();

  AdEvent<const AdError&> OnFailedToPresent;
  AdEvent<> OnPresented;
  AdEvent<> OnDismissed;
  AdEvent<const AdValue&> OnPaid;

 private:
  friend class AdNetwork;
  friend class AdSimulator;  // the simulator behind these calls (AdSimulator.h)
  explicit RewardedInterstitialAd(std::string unitId) : AdObject(std::move(unitId)) {}
  std::function<void(const AdReward&)> onReward_;
  bool used_ = false;
  bool destroyed_ = false;
};

class AppOpenAd final : public AdObject, public std::enable_shared_from_this<AppOpenAd> {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
  static void Load(std::string unitId, AdOrientation orientation, const AdRequest& request, LoadCallback callback);
  AdFormat format() const override { return AdFormat::APP_OPEN; }
  void Show();
  void Destroy();

  AdEvent<> OnDismissed;
  AdEvent<const AdError&> OnFailedToPresent;
  AdEvent<> OnPresented;
  AdEvent<> OnImpression;
  AdEvent<const AdValue&> OnPaid;

 private:
  friend class AdNetwork;
  friend class AdSimulator;  // the simulator behind these calls (AdSimulator.h)
  explicit AppOpenAd(std::string unitId) : AdObject(std::move(unitId)) {}
  bool used_ = false;
  bool destroyed_ = false;
};

// How the simulated network and its simulated user behave for one format.
struct AdBehaviour {
  enum class Fill { ALWAYS, NEVER, CHANCE };
  enum class Watch { FULL, EARLY, AFTER };

  Fill fill = Fill::ALWAYS;
  double fillChance = 1.0;        // with CHANCE: 0 … 1, drawn per load from the seeded generator
  double latencySeconds = 0.5;    // real seconds from a load request to loaded / failed
  double lengthSeconds = 5.0;     // real seconds a full-screen ad plays; rewards are earned at its end
  Watch watch = Watch::FULL;      // FULL: closed at the end; EARLY: closed at half the length, no reward;
  double closeAfterSeconds = 0;   // AFTER: closed after this many seconds (rewarded if ≥ the length)
  bool showError = false;         // every show fails (failed to show / present)
  AdPrecision precision = AdPrecision::ESTIMATED;
  int64_t paidMicros = 15000;     // value of each paid event
};

// What a full-screen ad on screen looks like from outside (front end, tests).
struct ShowingAd {
  AdFormat format = AdFormat::INTERSTITIAL;
  std::string unitId;
  std::string placement;
  double elapsedSeconds = 0;  // real seconds since it opened
  double lengthSeconds = 0;
  bool rewarded = false;      // a rewarded kind (closing before the length earns nothing)
};

// What a banner on screen looks like from outside.
struct ShowingBanner {
  static constexpr float MAX_SHARE = 0.2f;  // of the screen's height
  std::string unitId;
  std::string placement;
  AdPosition position = AdPosition::BOTTOM;
  int widthPixels = 0;
  int heightPixels = 0;
  // The strip's height on a screen `screen` pixels large: the banner spans
  // the full width, so its height follows the width it was sized for, and it
  // never takes more than a fifth of the height. Screen pixels.
  float StripHeight(glm::ivec2 screen) const;
};

// One event as the simulator raised it.
struct AdLoggedEvent {
  AdFormat format = AdFormat::BANNER;
  std::string slot;   // placement, or the unit id when none was set
  std::string event;  // "load", "loaded", "failed_to_load", "show", "opening", "impression", "paid",
                      // "reward", "closed", "failed_to_show", "destroy", "tap"
  double gameSeconds = 0;  // Time::time() when raised (stands still while an ad pauses the app)
  int64_t unixSeconds = 0;
};

// The simulator's control panel and the network's class-wide calls.
class AdNetwork {
 public:
  // Starts initialisation; `onComplete` runs once, later, from the frame loop.
  static void Initialize(std::function<void()> onComplete);
  static bool IsInitialized();

  // The same behaviour for every format, or for one.
  static void Configure(const AdBehaviour& behaviour);
  static void Configure(AdFormat format, const AdBehaviour& behaviour);
  static AdBehaviour Behaviour(AdFormat format);
  // Seed of the generator that draws fill chances (the app passes --seed).
  static void Seed(uint64_t seed);

  // Reads comma-separated settings onto `inout` (every format alike):
  //   fill=always|never|P (0 … 1), latency=S, length=S, watch=full|early|S,
  //   show-error=on|off, net=on|off
  // `net` is returned apart (it drives sph::Network, not the ads). False with
  // a reason naming the bad item; `inout` is then unchanged.
  static bool ParseSettings(std::string_view text, AdBehaviour& inout, std::optional<bool>& net, std::string& error);

  // Interactive: the user closes full-screen ads (UserClose); the watch
  // setting is ignored. Off by default (headless).
  static void SetInteractive(bool interactive);
  static bool IsInteractive();
  // The user's close button on the full-screen ad (nothing when none plays).
  static void UserClose();
  // The player taps the banner: opening, then closed a moment later.
  static void TapBanner();

  static std::optional<ShowingAd> Showing();
  static std::optional<ShowingBanner> VisibleBanner();

  static std::vector<AdLoggedEvent> LoggedEvents();
  static void ClearLoggedEvents();
  // Appends events to `file` (created when absent). False, with an error
  // logged, when it cannot be opened.
  static bool SetLogFile(const std::filesystem::path& file);
  static void CloseLogFile();
  // "<dataDir>/ads.jsonl".
  static std::filesystem::path LogFileIn(const std::filesystem::path& dataDir);
  static std::string ToJsonLine(const AdLoggedEvent& event);

  // Default behaviour, not initialised, nothing loading or showing, no
  // events, no log file, not interactive (tests start with this). A
  // full-screen ad still open is closed without events and the app resumed.
  // The fill generator is seeded as at start and sph::Network is reachable
  // again (the `net` setting drives it).
  static void Reset();
};

}  // namespace sph
