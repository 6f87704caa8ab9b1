#pragma once
// A "Loading" label with animated dots: "Loading .", "Loading ..",
// "Loading ...", then "Loading" alone, one step per second of game time,
// starting over each time it is shown.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class Text;
}

class JumpLoading : public sph::Component {
 public:
  sph::Ref<sph::Text> txt;
  int limitMax = 3;
  int current = 0;
  float step = 0.0f;

  void OnEnable() override;
  void Update() override;
};
