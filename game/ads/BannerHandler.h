#pragma once
// Sits on the object that carries the banner's place in the interface:
// whenever that object is switched off (disabled or deactivated) the runner
// controller re-checks whether the banner should be loaded now.
#include "platform/Component.h"

class BannerHandler : public sph::Component {
 public:
  void OnDisable() override;
};
