#pragma once
// The quit popup: offers `rewardGold` for a rewarded ad before the player
// leaves. A state machine over `notStartEnum`, stepped every frame:
//
//   WatchBtn: ad ready -> SHOWING (the ad plays); not ready -> LOADING
//   LOADING: the ad became ready -> SHOWING; more than 30 s -> QUIT, failure texts
//   SHOWING -> RECEIVE (reward earned; set by the ad policy)
//   ad closed: RECEIVE -> RECEIVE_DONE, anything else -> NOT_RECEIVE_DONE (the
//     ad policy's dismissal handler; the ad client does not call it, so the
//     popup settles the same way itself on the first frame after the app
//     comes back from the ad, when the reward has been delivered)
//   RECEIVE_DONE -> QUIT: the success popup, the gold paid
//   NOT_RECEIVE_DONE, QUIT_FAIL -> QUIT: failure texts
//   CLOSE -> QUIT: the app quits
//
// Every path ends in QUIT.
#include <functional>
#include <string>

#include "core/Constants.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class PopupApplicationQuit : public sph::Component {
 public:
  static constexpr float waitLoadingTimeout = 30.0f;  // seconds the ad may take to load
  static constexpr int rewardGold = 1000;

  static inline sph::Ref<PopupApplicationQuit> Instance;

  std::function<void()> resumeCallback;
  NOTSTARTENUM notStartEnum = NOTSTARTENUM::NO;
  std::function<void()> closedCallback;
  sph::Ref<sph::Text> titleTxt, contentTxt;  // found by the popup
  float waitLoading = 0.0f;                  // seconds waited for the ad

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void CloseBtn();
  void ResumeBtn() {}
  // The watch button (a binding of the scene): shows the quit ad, or waits for it.
  void WatchBtn();

  // The label `index` under the first child's first child's first child of `popup`.
  static sph::Text* TextAt(sph::GameObject* popup, int index);

 private:
  bool settleAfterAd = false;  // the app came back from the quit ad

  void ShowAd();
  void ShowFailure();
  void ShowSuccess();
};
