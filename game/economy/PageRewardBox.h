#pragma once
// A reward box page: its background turns for ever while it is shown;
// ShowNewBox shakes the closed box, then shows it opened, and two seconds
// after the call publishes "CALLBACK_NEXT_IN_FINISH_OLD" (no message).
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/tween/Tween.h"

namespace sph {
class GameObject;
}

class PageRewardBox : public sph::Component {
 public:
  static constexpr float TURN_SECONDS = 8.0f;   // one turn of the background
  static constexpr float SHAKE_SECONDS = 2.0f;
  static constexpr float NEXT_DELAY_SECONDS = 2.0f;

  std::vector<sph::Ref<sph::GameObject>> rewardBoxItems;  // not used
  sph::Ref<sph::GameObject> btnNext;
  sph::Ref<sph::GameObject> btnReward;
  sph::Ref<sph::GameObject> rewardBoxRate;  // the closed box
  sph::Ref<sph::GameObject> rewardBoxShow;  // the opened box
  sph::Ref<sph::GameObject> bg;
  sph::TweenPtr noOpenScaleTween;  // never assigned

  void OnEnable() override;
  void ShowNewBox();
  void SetRewardBoxIndex(int index, float plusSchedule) {}
};
