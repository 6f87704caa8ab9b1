#pragma once
// The pulse of a reward button: its animation grows and shrinks the button
// and ends with the event "ResetImgScale", which plays the pulse again half a
// second of real time later.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class Animation;
}

class RewardBtnScale : public sph::Component {
 public:
  static constexpr float REPLAY_DELAY = 0.5f;  // real seconds

  sph::Ref<sph::Animation> anim;

  RewardBtnScale();
  void OnEnable() override;
  void ResetImgScale();
};
