#pragma once
// The shine that sweeps across a reward button: its animation moves the
// shine over the button and ends with the event "ResetImgPosition", which
// puts the shine back at the button's left (anchored (−300, 0)) and plays the
// sweep again one second of real time later (the pause of the game does not
// hold it).
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class Animation;
}

class RewardBtnFlash : public sph::Component {
 public:
  static constexpr float START_X = -300.0f;      // canvas units
  static constexpr float REPLAY_DELAY = 1.0f;    // real seconds

  sph::Ref<sph::Animation> anim;

  RewardBtnFlash();
  void OnEnable() override;
  void ResetImgPosition();
};
