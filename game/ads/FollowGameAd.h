#pragma once
// The narrow, network-aware face of the ad client AdMob that both the follow
// scene and the runner scene use: the banner, and the three rewarded ads
// (death: skip a lost level; level: triple gold; shop: the shops' gold). The
// interstitial operations are switched off, so callers that wait for them
// fall back on their own time-outs.
//
// A reward query answers false without a network, true once the slot's ad
// is loaded, and otherwise asks the client to load it and answers false:
// callers poll it while they wait, and each false answer is a load request.
// A show stores the caller's callback in the client, which runs it once,
// when the app is back in front after the ad, with whether the reward was
// earned. A show that cannot start (no network, no client, the ad no longer
// loaded since the caller's check) is a failed show: the callback runs once,
// on the next frame, with false, and the query has asked for a new load.
//
// One per scene that needs it; `instance` is the one created last (it does
// not survive scene loads and does not check for duplicates).
#include <functional>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"

class AdMob;

class FollowGameAd : public sph::Component {
 public:
  using RewardCallback = std::function<void(bool earned)>;

  static inline sph::Ref<FollowGameAd> instance;

  void Awake() override;
  void Start() override;  // initialises the client's SDK (repeats are ignored by the client)

  void BannerLoad();
  bool IsGuideAdLoaded() { return false; }
  void ShowGuideAd(std::string_view category) {}
  bool IsInterstitialAdLoaded() { return false; }
  void ShowInterstitialAd(std::function<void()> callback) {}

  bool IsRewardAdDeathLoaded();
  void ShowRewardAdDeath(RewardCallback callback);
  bool IsRewardAdLevelLoaded();
  void ShowRewardAdLevel(RewardCallback callback);
  bool IsRewardAdShopLoaded();
  void ShowRewardAdShop(RewardCallback callback);

 private:
  // One rewarded slot of the client, by its members.
  struct Slot {
    bool AdMob::*loaded;
    void (AdMob::*load)();
    void (AdMob::*show)();
    RewardCallback AdMob::*closedHandler;
  };
  static const Slot DEATH;
  static const Slot LEVEL;
  static const Slot SHOP;

  static AdMob* Client(const char* what);
  bool IsLoaded(const Slot& slot, const char* what);
  void Show(const Slot& slot, RewardCallback callback, const char* what);
  // Answers a show that could not start: `callback(false)` one frame later,
  // never inside the show call, as a network answers a refused show.
  sph::Routine AnswerNotEarned(RewardCallback callback);
};
