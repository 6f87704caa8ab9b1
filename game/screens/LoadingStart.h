#pragma once
// A runner screen that waits up to 5 s for the guide interstitial: with the
// ad ready it shows its ok button (state SHOWING); without it, it closes,
// stores "loading_start" = 5, loads the banner and marks the runner's loading
// as ended. The ok button moves it on to SHOW, which closes it the same way.
// Dots beside "Loading " step once a second while it waits.
#include "core/Constants.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class LoadingStart : public sph::Component {
 public:
  LOADINGSTART_ENUM isShowAdResult = LOADINGSTART_ENUM::NO;
  float waitLoading = 0.0f;         // seconds waited
  float waitLoadingTimeout = 5.0f;  // seconds
  int limitMax = 3;
  int current = 0;
  sph::Ref<sph::GameObject> okButton;
  sph::Ref<sph::Text> loadingTxt;
  float step = 0.0f;

  void Start() override;
  void Update() override;

  void nextStep() {}
  // What the scene binds to the ok button: the screen ends.
  void OkBtn();
};
