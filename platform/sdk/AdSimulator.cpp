/*
 * Answers ad requests with simulated events timed by the engine's real-time clock. A request
 * queues a timer or, for an accepted full-screen show, fills the single playing_ slot;
 * RealTimeUpdate first opens or advances that ad and then fires the timers that are due. Timers
 * and the playing ad refer to ad objects weakly, so an ad its owner drops simply gets no more
 * events. Clear changes epoch_, and code that has just run handlers compares it to learn whether
 * the simulator was emptied under it.
 */
#include "platform/sdk/AdSimulator.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/sdk/AdNetworkState.h"

namespace sph {
namespace {

// Frame times are sums of doubles: a due time reached within this much counts.
constexpr double DUE_TOLERANCE_SECONDS = 1e-9;
// Real seconds from Initialize to its completion.
constexpr double INITIALIZE_SECONDS = 0.25;
// Real seconds between a banner tap's opening and its closed event.
constexpr double BANNER_TAP_SECONDS = 1.0;

constexpr const char* ERROR_DOMAIN = "sph.ads";
constexpr const char* ADAPTER_NAME = "AdNetworkSimulator";

AdError MakeError(int code, std::string message, std::string cause, AdResponseInfo response) {
  return {ERROR_DOMAIN, code, std::move(message), std::move(cause), std::move(response)};
}

// Why a completed load fails, if it does. The network is asked at completion:
// a request in flight when the connection drops fails like a real one.
std::optional<AdError> LoadFailure(const std::string& unitId, bool filled, const AdResponseInfo& response) {
  // A unit id is what a real network serves by: without one (a missing or
  // broken unit-id file) every request is refused.
  if (unitId.empty()) return MakeError(AD_ERROR_INVALID_REQUEST, "Invalid request.", "The ad unit id is empty.", response);
  // Tested before the fill, so an offline request reports a network error even if its plan was
  // unfilled.
  if (!Network::IsReachable())
    return MakeError(AD_ERROR_NETWORK, "Network error.", "The device is not connected to the network.", response);
  if (!filled) return MakeError(AD_ERROR_NO_FILL, "No fill.", "", response);
  return std::nullopt;
}

AdValue PaidValue(const AdBehaviour& b) { return {b.precision, b.paidMicros, "USD"}; }

// Interstitial and rewarded objects exist before their ad does, so they need loaded_ to tell. The
// class-wide formats are created only by a successful load, so for them used_ alone decides
// whether they can show.
template <class T>
constexpr bool HAS_LOADED_FLAG = std::is_same_v<T, InterstitialAd> || std::is_same_v<T, RewardedAd>;
template <class T>
constexpr bool IS_REWARDED_KIND = std::is_same_v<T, RewardedAd> || std::is_same_v<T, RewardedInterstitialAd>;

}  // namespace

AdSimulator::AdSimulator(Engine& engine) : engine_(engine) { AdState().simulators.push_back(this); }

AdSimulator::~AdSimulator() {
  // The engine is going: nothing is answered and the pause is not released
  // (its components are gone already).
  auto& list = AdState().simulators;
  // The shared list holds raw pointers, so leaving this one in would dangle.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Adds the simulator to the engine on its first request. OnCurrentEngine only looks and gives null
// when there is none yet.
AdSimulator* AdSimulator::ForCurrentEngine(std::string_view request) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) {
    Log::Error("Ads: " + std::string(request) + " without an engine; nothing will answer it");
    return nullptr;
  }
  if (auto* s = engine->GetSystem<AdSimulator>()) return s;
  return engine->AddSystem<AdSimulator>(*engine);
}

AdSimulator* AdSimulator::OnCurrentEngine() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<AdSimulator>() : nullptr;
}

// The callback runs from a RealTimeUpdate and not inside this call, even for a delay of 0;
// negative delays count as 0. The sequence number keeps timers with equal due times in the order
// they were asked for.
void AdSimulator::After(double seconds, std::function<void()> fire) {
  timers_.push_back({engine_.Clock().realtimeSinceStartup + std::max(0.0, seconds), nextSeq_++, std::move(fire)});
}

// Decided when the load is requested, so random draws and response numbers follow request order
// whatever the latencies are. Only CHANCE draws from the generator: with a fillChance of 0.3, a
// draw of 0.29 fills and 0.3 does not. Unfilled loads use up a response number too.
AdSimulator::LoadPlan AdSimulator::Plan(const AdBehaviour& behaviour) {
  AdNetworkState& s = AdState();
  LoadPlan plan;
  switch (behaviour.fill) {
    case AdBehaviour::Fill::ALWAYS: plan.filled = true; break;
    case AdBehaviour::Fill::NEVER: plan.filled = false; break;
    case AdBehaviour::Fill::CHANCE: plan.filled = s.rng.NextDouble() < behaviour.fillChance; break;
  }
  plan.response = {"sim-" + std::to_string(s.nextResponseId++), ADAPTER_NAME};
  return plan;
}

// ---------------------------------------------------------------- events

template <class T, class F>
void AdSimulator::Emit(T& ad, std::string_view event, F&& raise) {
  // Checked for every event, because a handler of the previous one may have destroyed the ad.
  if (ad.destroyed_) return;
  // Recorded before raising, so events that a handler causes come later in the log.
  RecordAdEvent(ad.format(), AdSlotOf(ad), event);
  raise();
}

void AdSimulator::Initialize(std::function<void()> onComplete) {
  After(INITIALIZE_SECONDS, [onComplete = std::move(onComplete)] {
    // Set before the callback, which can then already see the network as initialized.
    AdState().initialized = true;
    if (onComplete) onComplete();
  });
}

// ---------------------------------------------------------------- loads

void AdSimulator::Load(const std::shared_ptr<BannerView>& banner) {
  // A refresh of a listed banner must not add a second entry. Expired entries lock to null and
  // match no live banner.
  auto known = std::find_if(banners_.begin(), banners_.end(), [&](const auto& w) { return w.lock() == banner; });
  if (known == banners_.end()) banners_.push_back(banner);
  LoadObject(banner);
}
void AdSimulator::Load(const std::shared_ptr<InterstitialAd>& ad) { LoadObject(ad); }
void AdSimulator::Load(const std::shared_ptr<RewardedAd>& ad) { LoadObject(ad); }

template <class T>
void AdSimulator::LoadObject(const std::shared_ptr<T>& ad) {
  // The request is logged even for a destroyed ad; only the answer is withheld.
  RecordAdEvent(ad->format(), AdSlotOf(*ad), "load");
  if (ad->destroyed_) return;
  const AdBehaviour b = AdNetwork::Behaviour(ad->format());
  LoadPlan plan = Plan(b);
  // The timer belongs to this simulator, so capturing this is sound; the weak pointer keeps a
  // pending load from prolonging the ad's life.
  After(b.latencySeconds, [this, weak = std::weak_ptr<T>(ad), plan] { CompleteObjectLoad(weak, plan); });
}

template <class T>
void AdSimulator::CompleteObjectLoad(const std::weak_ptr<T>& weak, const LoadPlan& plan) {
  auto ad = weak.lock();
  if (!ad || ad->destroyed_) return;
  // Stored for both outcomes and before any event, so handlers can read it, and later show errors
  // carry it.
  ad->responseInfo_ = plan.response;
  if (auto error = LoadFailure(ad->unitId(), plan.filled, plan.response)) {
    // A banner that fails to refresh keeps showing the ad it had.
    if constexpr (HAS_LOADED_FLAG<T>) ad->loaded_ = false;
    Emit(*ad, "failed_to_load", [&] { ad->OnFailedToLoad.Raise(*error); });
    return;
  }
  ad->loaded_ = true;
  // A new load makes an object that was already shown usable again. Both flags are set before
  // OnLoaded, so its handler may call Show at once.
  if constexpr (HAS_LOADED_FLAG<T>) ad->used_ = false;
  Emit(*ad, "loaded", [&] { ad->OnLoaded.Raise(); });
  if constexpr (std::is_same_v<T, BannerView>) {
    // A banner on screen earns as soon as its ad is in.
    if (ad->hidden_) return;
    // Looked up at completion, unlike latency and fill, which were fixed at the request.
    const AdValue value = PaidValue(AdNetwork::Behaviour(AdFormat::BANNER));
    // Banners have nothing to raise here; the event only goes to the log.
    Emit(*ad, "impression", [] {});
    Emit(*ad, "paid", [&] { ad->OnPaid.Raise(value); });
  }
}

template <class T>
void AdSimulator::LoadClassWide(AdFormat format, std::string unitId,
                                std::function<void(std::shared_ptr<T>, const AdError*)> callback) {
  // No ad object exists yet, so the events of this load are logged under the unit id.
  RecordAdEvent(format, unitId, "load");
  const AdBehaviour b = AdNetwork::Behaviour(format);
  LoadPlan plan = Plan(b);
  After(b.latencySeconds, [format, unitId = std::move(unitId), callback = std::move(callback), plan] {
    if (auto error = LoadFailure(unitId, plan.filled, plan.response)) {
      RecordAdEvent(format, unitId, "failed_to_load");
      // The callback gets either a null ad with an error or an ad with a null error. The error is
      // local to this timer, so the pointer is valid only during the call.
      if (callback) callback(nullptr, &*error);
      return;
    }
    std::shared_ptr<T> ad(new T(unitId));
    ad->responseInfo_ = plan.response;
    RecordAdEvent(format, unitId, "loaded");
    // Ownership passes to the callback; an ad it does not keep is gone when it returns.
    if (callback) callback(std::move(ad), nullptr);
  });
}

void AdSimulator::LoadRewardedInterstitial(std::string unitId, RewardedInterstitialAd::LoadCallback callback) {
  LoadClassWide<RewardedInterstitialAd>(AdFormat::REWARDED_INTERSTITIAL, std::move(unitId), std::move(callback));
}

void AdSimulator::LoadAppOpen(std::string unitId, AppOpenAd::LoadCallback callback) {
  LoadClassWide<AppOpenAd>(AdFormat::APP_OPEN, std::move(unitId), std::move(callback));
}

// ---------------------------------------------------------------- full-screen ads

void AdSimulator::Show(const std::shared_ptr<InterstitialAd>& ad) { ShowFullScreen(ad); }
void AdSimulator::Show(const std::shared_ptr<RewardedAd>& ad) { ShowFullScreen(ad); }
void AdSimulator::Show(const std::shared_ptr<RewardedInterstitialAd>& ad) { ShowFullScreen(ad); }
void AdSimulator::Show(const std::shared_ptr<AppOpenAd>& ad) { ShowFullScreen(ad); }

template <class T>
std::function<void(AdSimulator::Step)> AdSimulator::Raiser(std::weak_ptr<T> weak, AdValue value) {
  // Hides the ad's type behind a function of Step, so the one playing_ slot can serve every
  // full-screen format. The paid value is fixed at show time. If the ad object is dropped, the
  // steps do nothing, but the simulated ad still runs its length and holds the pause.
  return [weak = std::move(weak), value](Step step) {
    auto ad = weak.lock();
    if (!ad) return;
    switch (step) {
      case Step::OPENING:
        Emit(*ad, "opening", [&] {
          if constexpr (std::is_same_v<T, InterstitialAd> || std::is_same_v<T, RewardedAd>)
            ad->OnOpening.Raise();
          else
            ad->OnPresented.Raise();
        });
        break;
      case Step::IMPRESSION:
        Emit(*ad, "impression", [&] {
          // Only app-open ads raise an impression; for the other formats it is just logged.
          if constexpr (std::is_same_v<T, AppOpenAd>) ad->OnImpression.Raise();
        });
        break;
      case Step::PAID: Emit(*ad, "paid", [&] { ad->OnPaid.Raise(value); }); break;
      case Step::REWARD:
        // ClosePlaying asks for this step only for the two rewarded kinds, which receive it in
        // different ways: an event on one, a stored callback on the other.
        Emit(*ad, "reward", [&] {
          const AdReward reward;
          if constexpr (std::is_same_v<T, RewardedAd>) ad->OnUserEarnedReward.Raise(reward);
          if constexpr (std::is_same_v<T, RewardedInterstitialAd>)
            if (ad->onReward_) ad->onReward_(reward);
        });
        break;
      case Step::CLOSED:
        Emit(*ad, "closed", [&] {
          if constexpr (std::is_same_v<T, InterstitialAd> || std::is_same_v<T, RewardedAd>)
            ad->OnClosed.Raise();
          else
            ad->OnDismissed.Raise();
        });
        break;
    }
  };
}

template <class T>
void AdSimulator::ShowFullScreen(const std::shared_ptr<T>& ad) {
  RecordAdEvent(ad->format(), AdSlotOf(*ad), "show");
  if (ad->destroyed_) return;
  const AdBehaviour b = AdNetwork::Behaviour(ad->format());
  bool ready = !ad->used_;
  if constexpr (HAS_LOADED_FLAG<T>) ready = ready && ad->loaded_;
  auto consume = [&] {
    ad->used_ = true;
    if constexpr (HAS_LOADED_FLAG<T>) ad->loaded_ = false;
  };

  std::optional<AdError> error;
  // The first matching reason wins. An ad refused because another is playing is not consumed, so
  // it can be shown later without a new load.
  if (playing_) {
    error = MakeError(AD_ERROR_NOT_READY, "The ad could not be shown: another full-screen ad is showing.", "",
                      ad->responseInfo_);
  } else if (!ready) {
    error = MakeError(AD_ERROR_NOT_READY,
                      ad->used_ ? "The ad could not be shown: it has been shown already."
                                : "The ad could not be shown: it has not loaded.",
                      "", ad->responseInfo_);
  } else if (b.showError) {
    // A real network does not offer a failed ad again: a new load is needed.
    consume();
    error = MakeError(AD_ERROR_SHOW_FAILED, "The ad failed to show.", "Simulated show failure.", ad->responseInfo_);
  }
  if (error) {
    // Failures are answered through a timer, so the handler does not run inside the caller's Show.
    After(0, [weak = std::weak_ptr<T>(ad), e = *error] {
      auto a = weak.lock();
      if (!a) return;
      Emit(*a, "failed_to_show", [&] {
        if constexpr (std::is_same_v<T, InterstitialAd> || std::is_same_v<T, RewardedAd>)
          a->OnFailedToShow.Raise(e);
        else
          a->OnFailedToPresent.Raise(e);
      });
    });
    return;
  }

  // From here the ad counts as shown, although nothing is raised until RealTimeUpdate opens it.
  // Until it closes, the filled slot refuses other shows.
  consume();
  Playing p;
  p.id = nextPlayingId_++;
  p.format = ad->format();
  p.unitId = ad->unitId();
  p.placement = ad->placement();
  p.lengthSeconds = std::max(0.0, b.lengthSeconds);
  // With a length of 30 seconds, FULL closes at 30, EARLY at 15 and AFTER at its own time, which
  // may lie beyond the length. A rewarded ad earns only if that time reaches the length: AFTER 40
  // does, EARLY does not.
  switch (b.watch) {
    case AdBehaviour::Watch::FULL: p.closeAtSeconds = p.lengthSeconds; break;
    case AdBehaviour::Watch::EARLY: p.closeAtSeconds = p.lengthSeconds / 2; break;
    case AdBehaviour::Watch::AFTER: p.closeAtSeconds = std::max(0.0, b.closeAfterSeconds); break;
  }
  p.rewardedKind = IS_REWARDED_KIND<T>;
  p.raise = Raiser(std::weak_ptr<T>(ad), PaidValue(b));
  playing_ = std::move(p);
}

void AdSimulator::OpenPlaying() {
  // Checking playing_ alone is not enough: a handler may clear the simulator and show another ad,
  // which fills the slot again under a new id.
  const uint64_t id = playing_->id;
  auto stillPlaying = [&] { return playing_ && playing_->id == id; };
  playing_->opened = true;
  playing_->elapsedSeconds = 0;
  // Copied: a handler may clear the simulator while a step runs.
  const auto raise = playing_->raise;
  for (Step step : {Step::OPENING, Step::IMPRESSION, Step::PAID}) {
    raise(step);
    if (!stillPlaying()) return;
  }
  // Taken only once the ad has survived its opening handlers, so a Clear among them leaves no
  // pause behind.
  if (!holdsPause_) {
    holdsPause_ = true;
    engine_.SetApplicationPaused(true, PauseSource::FULL_SCREEN_AD);
  }
}

void AdSimulator::AdvancePlaying(double realSeconds) {
  Playing& p = *playing_;
  p.elapsedSeconds += realSeconds;
  // The tolerance covers rounding in summed frame times, where 30 seconds may come out a hair
  // under 30.
  const bool watchedLength = p.elapsedSeconds + DUE_TOLERANCE_SECONDS >= p.lengthSeconds;
  // A user's close is judged by the time actually watched, and it also cuts short an ad that would
  // have closed by itself.
  if (p.closeRequested) {
    ClosePlaying(p.rewardedKind && watchedLength);
    return;
  }
  // Interactive, only the user's close button ends the ad.
  if (AdState().interactive) return;
  // The reward depends on the planned closing time, not the elapsed time. If one 40-second frame
  // hits a 30-second ad due to close at 15, it closes late but still earns nothing.
  if (p.elapsedSeconds + DUE_TOLERANCE_SECONDS >= p.closeAtSeconds)
    ClosePlaying(p.rewardedKind && p.closeAtSeconds + DUE_TOLERANCE_SECONDS >= p.lengthSeconds);
}

void AdSimulator::ClosePlaying(bool earned) {
  // Off the screen before the handlers run, so a closed handler may show the next ad.
  Playing p = std::move(*playing_);
  playing_.reset();
  // If the reward handler calls Clear, the closed event is dropped; if the closed handler does,
  // Clear has already released the pause.
  const uint64_t epoch = epoch_;
  if (earned) p.raise(Step::REWARD);
  if (epoch != epoch_) return;
  p.raise(Step::CLOSED);
  if (epoch != epoch_) return;
  // Released last, so the reward and closed handlers run while the engine is still paused. An ad
  // shown by the closed handler takes the pause again when it opens.
  ReleasePause();
}

void AdSimulator::ReleasePause() {
  if (!holdsPause_) return;
  // Reset before the call, so a nested release finds nothing left to do.
  holdsPause_ = false;
  engine_.SetApplicationPaused(false, PauseSource::FULL_SCREEN_AD);
}

void AdSimulator::UserClose() {
  // Only leaves a mark for AdvancePlaying. An ad closed before it has opened still opens first and
  // closes in a later update.
  if (playing_) playing_->closeRequested = true;
}

std::optional<ShowingAd> AdSimulator::Showing() const {
  // An ad that was accepted but has not opened yet is reported as well.
  if (!playing_) return std::nullopt;
  const Playing& p = *playing_;
  return ShowingAd{p.format, p.unitId, p.placement, p.elapsedSeconds, p.lengthSeconds, p.rewardedKind};
}

// ---------------------------------------------------------------- banners

std::shared_ptr<BannerView> AdSimulator::FindVisibleBanner() const {
  // The most recently loaded banner is the one on top.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
    if (auto b = it->lock(); b && b->loaded_ && !b->hidden_ && !b->destroyed_) return b;
  return nullptr;
}

std::optional<ShowingBanner> AdSimulator::VisibleBanner() const {
  auto b = FindVisibleBanner();
  if (!b) return std::nullopt;
  return ShowingBanner{b->unitId(), b->placement(), b->position_, b->size_.width, b->size_.height};
}

ScreenInsets AdSimulator::CoveredInsets(glm::ivec2 screen) const {
  const std::optional<ShowingBanner> b = VisibleBanner();
  if (!b) return {};
  const float strip = b->StripHeight(screen);
  // The strip goes into the second inset for a top banner and into the first otherwise.
  return b->position == AdPosition::TOP ? ScreenInsets{0.0f, strip} : ScreenInsets{strip, 0.0f};
}

void AdSimulator::TapBanner() {
  auto banner = FindVisibleBanner();
  if (!banner) return;
  RecordAdEvent(AdFormat::BANNER, AdSlotOf(*banner), "tap");
  std::weak_ptr<BannerView> weak = banner;
  // Both delays count from the tap. For a tap at 5.0 the events are due at 5.0 and 6.0, and a slow
  // frame landing at 6.2 fires both, opening first.
  After(0, [weak] {
    if (auto b = weak.lock()) Emit(*b, "opening", [&] { b->OnOpening.Raise(); });
  });
  After(BANNER_TAP_SECONDS, [weak] {
    if (auto b = weak.lock()) Emit(*b, "closed", [&] { b->OnClosed.Raise(); });
  });
}

// ---------------------------------------------------------------- frame

void AdSimulator::Clear() {
  // Tells OpenPlaying's callers, ClosePlaying and the timer loop further up the stack to stop.
  ++epoch_;
  // Pending loads, initialisation and banner taps are dropped without an answer.
  timers_.clear();
  playing_.reset();
  banners_.clear();
  ReleasePause();
}

void AdSimulator::RealTimeUpdate(double realSeconds) {
  const uint64_t epoch = epoch_;
  // An ad shown during this frame's handlers opens in the next frame, and the
  // frame that opens an ad does not also close it.
  if (playing_) {
    if (!playing_->opened)
      OpenPlaying();
    else
      AdvancePlaying(realSeconds);
  }
  if (epoch != epoch_ || timers_.empty()) return;

  const double now = engine_.Clock().realtimeSinceStartup;
  std::vector<Timer> due;
  // Waiting timers stay in front and due ones gather at the tail, from where they move to a local
  // list. Handlers can then call After, which may reallocate timers_, without disturbing the loop
  // below.
  auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                     [&](const Timer& t) { return now + DUE_TOLERANCE_SECONDS < t.due; });
  std::move(split, timers_.end(), std::back_inserter(due));
  timers_.erase(split, timers_.end());
  // Fires by due time rather than request order: a load asked at 10.0 with 0.5 latency comes after
  // one asked at 10.2 with 0.1, even when one frame covers both.
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  // Handlers may ask for more; what they ask is answered in a later frame.
  for (auto& t : due) {
    // Clear cannot reach the local list, so the rest of it is abandoned here when a handler has
    // cleared the simulator.
    if (epoch != epoch_) return;
    t.fire();
  }
}

}  // namespace sph
