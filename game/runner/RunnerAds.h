#pragma once
// What the runner asks of advertising, in one place: whether a rewarded ad
// (skip a lost level, triple the gold of a won one) is loaded, showing it with
// a callback told whether the reward was earned, the banner, and whether an
// app-open ad just greeted the player.
//
// The ad network lives behind two pieces that plug in here: the mode ad
// adapter (rewarded ads, banner loading) and the runner ad policy (banner
// state). With neither plugged in, every loaded check answers false, showing
// does nothing, no banner is showing and none is asked for — exactly what the
// runner sees on a phone without a network, so its ad flows take their
// time-out paths.
#include <functional>
#include <memory>

class RunnerAds {
 public:
  using RewardCallback = std::function<void(bool earned)>;

  // The mode ad adapter.
  class Adapter {
   public:
    virtual ~Adapter() = default;
    // True when the ad is loaded; when it is not, asks for it and answers false.
    virtual bool IsRewardAdDeathLoaded() = 0;
    virtual bool IsRewardAdLevelLoaded() = 0;
    // Shows the ad if it is loaded (otherwise nothing) and calls `callback`
    // once, after the ad has closed and the app is back in front.
    virtual void ShowRewardAdDeath(RewardCallback callback) = 0;
    virtual void ShowRewardAdLevel(RewardCallback callback) = 0;
    virtual void LoadBanner() = 0;
  };

  // The runner ad policy.
  class Policy {
   public:
    virtual ~Policy() = default;
    virtual bool IsBannerShowing() const = 0;
    virtual void LoadBanner() = 0;
    // Whether an app-open ad was shown within the last 2 seconds.
    virtual bool AppOpenShownRecently() const = 0;
  };

  // Plug in (or, with nullptr, take out) the pieces.
  static void UseAdapter(std::shared_ptr<Adapter> adapter);
  static void UsePolicy(std::shared_ptr<Policy> policy);

  static bool HasAdapter();
  static bool HasPolicy();

  static bool IsRewardAdDeathLoaded();
  static bool IsRewardAdLevelLoaded();
  // Without an adapter nothing is shown and the callback is never called.
  static void ShowRewardAdDeath(RewardCallback callback);
  static void ShowRewardAdLevel(RewardCallback callback);
  static void LoadAdapterBanner();

  static bool IsBannerShowing();
  static void LoadPolicyBanner();
  static bool AppOpenShownRecently();
};
