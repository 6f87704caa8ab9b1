#pragma once
// A loading popup whose label runs the animated dots. The popup's time-out is
// kept by UIUtil::ShowLoading on the caller's timer, not here.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class Text;
}

class PopupLoading : public sph::Component {
 public:
  static inline sph::Ref<PopupLoading> Instance;

  int limitMax = 3;
  int current = 0;
  sph::Ref<sph::Text> txt;  // found on first activation (see LoadingDots::FindLabel)
  float step = 0.0f;        // seconds since the dots last moved

  void Awake() override;
  void Update() override;
};
