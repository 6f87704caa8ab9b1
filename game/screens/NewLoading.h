#pragma once
// The runner scene's start screen: "Loading" with animated dots while the
// runner's guide interstitial loads, then a start button (when the ad is
// ready, or 7 s after the first showing). The start tap shows the ad and
// hands its outcome to the runner controller as a game state:
// AGAIN_AD_NOT_READY, AGAIN_AD_SHOWERROR, or AGAIN_AD_SUCCESS once the ad
// has been shown while the screen state is NewLOADING.
//
// The controller's restart-loading step (GameManager::NewLoadingAd) acts on
// those states only in the NewLOADING screen state and only when invoked, so
// this screen puts the controller into that state (waiting: AGAIN_ING) while
// it is shown and invokes the step every frame; the step closes the screen.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class NewLoading : public sph::Component {
 public:
  static constexpr float BUTTON_DELAY = 7.0f;  // seconds from the first showing to the button without an ad

  static inline sph::Ref<NewLoading> Instance;

  sph::Ref<sph::GameObject> startBtn;
  sph::Ref<sph::Text> loadingTxt;
  sph::Ref<sph::Text> dotTxt;
  int limitMax = 3;
  int current = 0;
  int startTime = 0;
  int limitTime = 7;  // not read
  float step = 0.0f;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void ShowStartBtn();
  void startClick();
};
