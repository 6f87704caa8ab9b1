#pragma once
// A reward wheel: an arrow sweeps over a row of targets, each worth a
// multiple of the level's finish gold; the arrow's animation tells the wheel
// which target it is over (LotteryAnimationEvent), and the player's tap stops
// it there. The wheel never touches the wallet: paying the plain amount or
// the prize is the business of the handlers ShowPanel receives.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/media/AnimationEvent.h"
#include "platform/i18n/Translate.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class Lottery : public sph::Component {
 public:
  static inline sph::Ref<Lottery> Instance;

  static constexpr float REWARD_DELAY_SECONDS = 1.0f;  // from the stop to the reward handler
  static constexpr int DEFAULT_MULTIPLE = 3;
  static constexpr const char* NO_CONTINUE_HANDLER = N_("Lottery: nothing to continue with");
  static constexpr const char* NO_REWARD_HANDLER = N_("Lottery: nothing to pay the prize with");

  // The arrow; its parent holds the targets in target order, each target's
  // first child being its highlight.
  sph::Ref<sph::GameObject> arrow;
  std::vector<sph::Ref<sph::GameObject>> targets;
  std::function<void()> continueTapHandler;
  std::function<void()> rewardTapHandler;
  int endCoin = 0;
  sph::Ref<sph::Text> lotteryTxt;
  sph::Ref<sph::Text> continueTxt;
  bool flag = false;  // the arrow has been stopped
  int selectedIndex = 0;
  int selectedNum = DEFAULT_MULTIPLE;
  // The level's finish gold; the runner player's GetCoin() unless the scene
  // gives its own.
  std::function<int()> finishGold;

  void Awake() override;

  void ShowPanel(std::function<void()> continueTap, std::function<void()> rewardAdTap);
  void ContinueTap();
  void PickupTap();
  int GetRewardGold() const;
  int GetNoAdGold() const;
  // The arrow reached a target: `multiple` × the finish gold, target `index`.
  void OnTarget(int multiple, int index);

 private:
  int FinishGold() const;
};

// Sits on the arrow: its sweep animation calls __OnChangeLotteryRateNum with
// a text "word_multiple_index" ("rate_5_2") each time it reaches a target.
class LotteryAnimationEvent : public sph::Component, public sph::AnimationEventReceiver {
 public:
  static constexpr const char* EVENT_NAME = "__OnChangeLotteryRateNum";

  LotteryAnimationEvent();
  void __OnChangeLotteryRateNum(const std::string& sep);
};
