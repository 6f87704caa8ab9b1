#pragma once
// The follow scene's finish page: the gold won (the follow ball's coin
// value), a reward button offering three times as much, and a next button
// that appears 2 s after the page shows. Both buttons publish on the event
// bus with "finish_gold" (and "reward_multiple" = 3 for the reward).
//
// Layout it finds by position when made (the same as the runner's result
// page): head = 0/0, scoreGroup = 0/1/0/1, btnReward = 0/1/0/5; the reward
// button's amount label is its 1/2.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class PageFinishOld : public sph::Component {
 public:
  static constexpr float NEXT_DELAY = 2.0f;      // seconds before next shows
  static constexpr float HEAD_PUNCH_SECONDS = 1.5f;
  static constexpr int REWARD_MULTIPLE = 3;

  static inline sph::Ref<PageFinishOld> instance;

  sph::Ref<sph::GameObject> head;
  sph::Ref<sph::GameObject> scoreGroup;
  sph::Ref<sph::GameObject> btnTryAgain;
  sph::Ref<sph::GameObject> btnNext;
  sph::Ref<sph::GameObject> btnReward;
  sph::Ref<sph::Text> winGoldTxt;

  void Awake() override;
  void OnEnable() override;
  // The gold label reads what is being paid ("+ 90" once a reward tripled it).
  void ShowPaid(int gold);
};
