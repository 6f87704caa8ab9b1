#pragma once
// A loading panel with the animated dots that also runs a periodic check
// while shown: every `checkStep` seconds it calls `checkoutHandler(seed)`.
// UIUtil::ShowLoadingDialog sets the handler, the period and the seed.
#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class Text;
}

class PanelLoading : public sph::Component {
 public:
  static inline sph::Ref<PanelLoading> Instance;

  int limitMax = 3;
  int current = 0;
  sph::Ref<sph::Text> txt;  // found on first activation (see LoadingDots::FindLabel)
  float checkStep = 0.0f;   // seconds between checks
  std::function<void(float)> checkoutHandler;
  float seed = 0.0f;
  float step = 0.0f;         // seconds since the dots last moved
  float stepByCheck = 0.0f;  // seconds since the last check

  void Awake() override;
  void Update() override;
};
