/*
 * Runs a reward wheel whose moving arrow picks a multiple of the finish gold. ShowPanel stores the
 * two tap handlers and hides the marks; animation events then reach OnTarget, which keeps the
 * latest multiple and index. PickupTap stops the arrow, marks the chosen target and calls the
 * reward handler after a delay, and GetRewardGold gives the amount for that choice.
 */
#include "economy/Lottery.h"

#include <cstdlib>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/media/Animation.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "runner/Player.h"

namespace {

// The callable is taken by value, so it lives in the coroutine and a later ShowPanel cannot
// replace it during the wait.
sph::Routine After(float seconds, std::function<void()> call) {
  co_await sph::WaitSeconds(seconds);
  call();
}

}  // namespace

void Lottery::Awake() { Instance = this; }

int Lottery::FinishGold() const {
  // An installed finishGold function takes precedence over the player's coins; with neither, the
  // amount is 0.
  if (finishGold) return finishGold();
  Player* player = Player::instance.Get();
  return player ? player->GetCoin() : 0;
}

void Lottery::ShowPanel(std::function<void()> continueTap, std::function<void()> rewardAdTap) {
  continueTapHandler = std::move(continueTap);
  rewardTapHandler = std::move(rewardAdTap);
  for (const sph::Ref<sph::GameObject>& target : targets)
    if (target && target->transform()->ChildCount() > 0) target->transform()->GetChild(0)->gameObject()->SetActive(false);
  endCoin = FinishGold();
  if (continueTxt) continueTxt->text = " + " + std::to_string(endCoin);
  flag = false;
}

void Lottery::OnTarget(int multiple, int index) {
  if (lotteryTxt) lotteryTxt->text = " + " + std::to_string(multiple * FinishGold());
  selectedIndex = index;
  selectedNum = multiple;
}

void Lottery::PickupTap() {
  flag = true;
  if (auto* animation = arrow ? arrow->GetComponent<sph::Animation>() : nullptr) animation->Stop();
  sph::Transform* row = arrow ? arrow->transform()->Parent() : nullptr;
  // selectedIndex counts the children of the arrow's parent; the range check covers an index from
  // the event text that matches none.
  if (row && selectedIndex >= 0 && selectedIndex < row->ChildCount()) {
    sph::Transform* target = row->GetChild(selectedIndex);
    if (target->ChildCount() > 0) target->GetChild(0)->gameObject()->SetActive(true);
  }
  if (rewardTapHandler) {
    StartCoroutine(After(REWARD_DELAY_SECONDS, rewardTapHandler));
  } else {
    sph::Toast::Show(NO_REWARD_HANDLER);
  }
}

void Lottery::ContinueTap() {
  if (continueTapHandler) {
    continueTapHandler();
  } else {
    sph::Toast::Show(NO_CONTINUE_HANDLER);
  }
}

int Lottery::GetRewardGold() const { return selectedNum * FinishGold(); }

int Lottery::GetNoAdGold() const { return FinishGold(); }

LotteryAnimationEvent::LotteryAnimationEvent() {
  RegisterAnimationEvent(EVENT_NAME, [this](const sph::AnimationEvent& e) { __OnChangeLotteryRateNum(e.stringParameter); });
}

void LotteryAnimationEvent::__OnChangeLotteryRateNum(const std::string& sep) {
  // "word_multiple_index": the parts after the first "_".
  const size_t first = sep.find('_');
  // Without a first underscore, first + 1 would wrap to 0, so that case is settled before
  // searching.
  const size_t second = first == std::string::npos ? std::string::npos : sep.find('_', first + 1);
  if (second == std::string::npos) return;
  // For "rate_3_1" the underscores are at 4 and 6: atoi reads 3, stopping at the second one, and
  // the next line reads 1 as the index.
  const int multiple = std::atoi(sep.c_str() + first + 1);
  const int index = std::atoi(sep.c_str() + second + 1);
  // The wheel the arrow belongs to; the class-wide one for an arrow placed elsewhere.
  Lottery* wheel = gameObject()->GetComponentInParent<Lottery>();
  if (!wheel) wheel = Lottery::Instance.Get();
  if (wheel) wheel->OnTarget(multiple, index);
}
