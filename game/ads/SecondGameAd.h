#pragma once
// The second mode's face of the ad client AdmobManager. Some shows store the
// outcome in `success` / `error` for the caller to run later; others run
// the callbacks directly. The client's own rules apply: an interstitial's
// dismissal handler runs on the ad's close and again on the resume, and a
// rewarded ad's dismissal handler runs on the resume.
#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"

class AdmobManager;

class SecondGameAd : public sph::Component {
 public:
  using Action = std::function<void()>;

  static inline sph::Ref<SecondGameAd> Instance;

  Action success;      // pending outcome of the last show, stored for a caller to run
  Action error;
  float step = 0.0f;  // not used

  void Awake() override;

  // True when loaded; otherwise asks the client to load and answers false.
  bool InterstitialAdInFailIsReady();
  bool RewardAdInFailIsReady();

  void InterstitialAdInGuide(Action successCallback, Action failCallback);
  void InterstitialAdInSetupLoading(Action successCallback, Action failCallback);
  void InterstitialAdInFail(Action successCallback, Action failCallback);
  void InterstitialAdInCompleted(Action successCallback, Action failCallback);
  void RewardAdInX3Gold(Action successCallback, Action failCallback);
  void RewardAdInShop(Action successCallback, Action failCallback);

 private:
  static AdmobManager* Client(const char* what);
  // Shows the interstitial with the callbacks run at once on a show error and on dismissal.
  void ShowInterstitialDirect(Action successCallback, Action failCallback, const char* what);
  // Shows the rewarded ad; dismissal stores `success` when earned, else `error`.
  void ShowRewarded(Action successCallback, Action failCallback, const char* what);
};
