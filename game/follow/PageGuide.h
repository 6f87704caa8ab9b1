#pragma once
// The follow scene's first-start guide: pictures on a PageView that turn by
// themselves every 2 seconds up to the last one (until the player drags
// them), and a start button that waits for the guide ad. The follow adapter
// has none, so the button reads "Loading" with stepping dots and the guide
// publishes "CALLBACK_GUIDE_CLOSED" ("result" = 1) at the ninth second, then
// hides itself. Showing the guide stores "guide" = 1.
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"
#include "screens/IGuideHelper.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class PageGuide : public sph::Component, public IGuideHelper {
 public:
  static constexpr float AUTO_SLIDE_SECONDS = 2.0f;
  static constexpr float DOT_SECONDS = 1.0f;
  static constexpr int TIMEOUT_STEPS = 7;  // the close goes out at the step after the count passes this

  static inline sph::Ref<PageGuide> instance;

  sph::Ref<sph::GameObject> startBtn;  // its first child is the label
  sph::Ref<sph::GameObject> startBtnDot;  // not used
  int startBtnDotCount = 1;
  int startBtnDotCountMax = 3;
  sph::Ref<sph::Text> loadingTxt;
  sph::Ref<sph::Text> dotTxt;
  int limitMax = 3;
  int current = 0;
  sph::Ref<sph::GameObject> content;  // not used
  bool isTimeoutOrReady = false;
  int isLoadingTimeout = -1;  // seconds counted since the accepted tap; -1: not counting
  float autoSliderStep = 0.0f;
  float step = 0.0f;
  bool isStartTap = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

  void StartHandler();
  void ShowStartBtn();
  void setButtonText(std::string_view txt) override;
  std::string getButtonText() const;

 private:
  sph::Text* ButtonText() const;  // the start button's caption
 public:
  void setButtonHide() override;
  void setButtonShow() override;

 private:
  void LoadingStep();
};
