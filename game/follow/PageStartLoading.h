#pragma once
// The follow scene's start screen: "Loading" with running dots while it
// waits for the start ad, then a start button (after 8 s at the latest, as
// the follow adapter never has a start ad). The first start tap publishes
// "CALLBACK_START_LOADING_CLOSED" with "result" = 1; later taps do nothing.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class PageStartLoading : public sph::Component {
 public:
  static constexpr float START_BUTTON_DELAY = 8.0f;  // seconds

  static inline sph::Ref<PageStartLoading> instance;

  sph::Ref<sph::GameObject> startBtn;
  sph::Ref<sph::Text> loadingTxt;
  sph::Ref<sph::Text> dotTxt;
  int limitMax = 3;
  int current = 0;
  int startTime = 0;   // not used
  int limitTime = 8;   // not read
  float step = 0.0f;   // seconds since the dots last moved
  bool isStartTap = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void ShowStartBtn();
  void startClick();
};
