#pragma once
// The runner scene's guide: a few pages in a PageView and one button that
// reads "Next" until the last page and "Start" on it. "Start" shows the
// runner's guide interstitial and hands its outcome to the runner controller
// as a game state (GUIDE_AD_NO_READY, GUIDE_AD_SHOWERR, GUIDE_AD_SUCCESS).
// The button comes when the ad is ready or 7 s after the first showing;
// from then on its label follows the page every frame.
// Every showing stores "guide" = 1 and, from a controller at rest, sets its
// state to GUIDE_ING, in which the loading dots step.
//
// Nothing in the controller acts on those states, so the guide closes itself
// once the outcome is in; otherwise the player would be left on its last page.
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"
#include "screens/IGuideHelper.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class NoobGuide : public sph::Component, public IGuideHelper {
 public:
  static constexpr float BUTTON_DELAY = 7.0f;  // seconds from the first showing to the button without an ad

  static inline sph::Ref<NoobGuide> Instance;

  sph::Ref<sph::GameObject> startBtn;  // its first Text child is the label
  sph::Ref<sph::Text> loadingTxt;
  sph::Ref<sph::Text> dotTxt;
  int limitMax = 3;
  int current = 0;
  sph::Ref<sph::GameObject> content;  // not used
  bool isTimeoutOrReady = false;
  float step = 0.0f;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void Step();  // the button
  void ShowStartBtn();

  void setButtonText(std::string_view txt) override;
  std::string_view getButtonText() const;
  void setButtonHide() override;
  void setButtonShow() override;

 private:
  void Outcome(int status);
};
