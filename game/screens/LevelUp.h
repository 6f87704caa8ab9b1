#pragma once
// The runner's level result page (UIManager::PopupGameEndConfirmPanel): shows
// the finish gold of the player's ball and three times that on the reward
// button, with a short entrance, and brings the next button in 2 s later.
// Its buttons are bound by the scene to the controller's WatchAdPlusGoldBtn()
// (btnReward) and NoPlusGoldBtn() (btnNext).
//
// Layout it relies on (found when created; btnReward replaces any value set):
//   head        = child 0 / child 0
//   scoreGroup  = child 0 / child 1 / child 0 / child 1; its child 4 is the gold label
//   btnReward   = child 0 / child 1 / child 0 / child 5; its child 1 / child 2 is the amount label
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class LevelUp : public sph::Component {
 public:
  static constexpr int REWARD_MULTIPLE = 3;
  static constexpr float ENTRANCE_SECONDS = 1.5f;  // head punch and score scale
  static constexpr float NEXT_DELAY = 2.0f;        // seconds before btnNext shows

  sph::Ref<sph::GameObject> head;
  sph::Ref<sph::GameObject> scoreGroup;
  sph::Ref<sph::GameObject> btnTryAgain;
  sph::Ref<sph::GameObject> btnNext;
  sph::Ref<sph::GameObject> btnReward;
  static inline sph::Ref<LevelUp> Instance;

  void Awake() override;
  void OnEnable() override;
};
