/*
 * Shows the score as gold won and offers it again multiplied. Awake looks up the parts by child
 * position, and OnEnable depends on them for the animation, the labels and the listeners. Next is
 * hidden on every enable and wired only when its delay ends. Both buttons send the plain score.
 */
#include "follow/PageFinishOld.h"

#include <initializer_list>
#include <string>

#include "core/CoroutineUtil.h"
#include "core/EventManager.h"
#include "follow/FollowPlayer.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "screens/UIUtil.h"

namespace {

int Score() {
  // Without a follow player the page shows and pays 0.
  const FollowPlayer* p = FollowPlayer::instance.Get();
  return p ? p->Score() : 0;
}

}  // namespace

void PageFinishOld::Awake() {
  instance = this;
  head = UIUtil::ChildAt(gameObject(), {0, 0});
  scoreGroup = UIUtil::ChildAt(gameObject(), {0, 1, 0, 1});
  btnReward = UIUtil::ChildAt(gameObject(), {0, 1, 0, 5});
  if (!head || !scoreGroup || !btnReward) sph::Log::Error("PageFinishOld: the page lacks its head, score or reward button");
}

void PageFinishOld::OnEnable() {
  // The zero in z limits the punch to width and height.
  if (head) sph::Tweens::DOPunchScale(head->transform(), glm::vec3(1.0f, 1.0f, 0.0f), HEAD_PUNCH_SECONDS);
  const int score = Score();
  ShowPaid(score);
  // A score of 30 puts "90" on the reward button.
  if (sph::GameObject* amount = UIUtil::ChildAt(btnReward.Get(), {1, 2}))
    if (auto* t = amount->GetComponent<sph::Text>()) t->text = std::to_string(score * REWARD_MULTIPLE);
  UIUtil::Hide(btnNext.Get());
  // The delayed callback captures this copy of the Ref, so it needs no access to the page itself.
  sph::Ref<sph::GameObject> next = btnNext;
  StartCoroutine(CoroutineUtil::DelayToInvokeDo(
      [next] {
        UIUtil::Show(next.Get());
        UIUtil::AttachListener(next.Get(), [] {
          auto message = MakeEventMessage();
          // Read again at the tap, so the message carries the score of that moment, not the one
          // shown on enable.
          message->SetInt(Constants::COMMON::FINISH_GOLD, Score());
          EventManager::Emit(Constants::AD::CLICKED_NEXT_IN_FINISH_OLD, message);
        });
      },
      NEXT_DELAY));
  UIUtil::AttachListener(btnReward.Get(), [] {
    auto message = MakeEventMessage();
    message->SetInt(Constants::COMMON::FINISH_GOLD, Score());
    // The multiple travels beside the unmultiplied gold, so the receiver has both factors.
    message->SetInt(Constants::COMMON::REWARD_MULTIPLE, REWARD_MULTIPLE);
    EventManager::Emit(Constants::AD::CLICKED_REWARD_IN_FINISH_OLD, message);
  });
}

void PageFinishOld::ShowPaid(int gold) {
  if (winGoldTxt) winGoldTxt->text = "+ " + std::to_string(gold);
}
