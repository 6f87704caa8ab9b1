/*
 * Runs the finish page in two stages. Enabling it plays the end effect at the ball, shows the
 * head, hides the result parts and starts the timer for the opened event. ShowFinish is the second
 * stage: it fills in and reveals the gold panels, then brings in next and retry after a delay. The
 * next button and a successful ShowReward both leave through PublishNext, so the payout is worked
 * out in one place.
 */
#include "follow/PageFinish.h"

#include <initializer_list>
#include <string>

#include "core/CoroutineUtil.h"
#include "core/EventManager.h"
#include "follow/FollowPlayer.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "runner/ParticleManager.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

namespace {

void SetLabel(sph::GameObject* o, const std::string& text) {
  // A missing object or one without a Text is skipped, so a changed layout leaves a label stale
  // instead of crashing.
  if (auto* t = o ? o->GetComponent<sph::Text>() : nullptr) t->text = text;
}

}  // namespace

void PageFinish::Awake() {
  multiple = 3;
  HideFinishi();
}

void PageFinish::OnEnable() {
  UIUtil::AttachListener(btnReward.Get(), [] { EventManager::Emit(Constants::EVENT::CLICKED_REWARD_GOLD_IN_FINISH); });
  if (FollowPlayer* p = FollowPlayer::instance.Get())
    if (sph::GameObject* ball = p->CurrentBall(); ball && ParticleManager::Instance) {
      const glm::vec3 at = ball->transform()->Position();
      ParticleManager::Instance->PlayGameEnd(at.x, at.y, at.z);
    }
  UIUtil::Show(panelHead.Get());
  HideFinishi();
  StartCoroutine(CoroutineUtil::DelayToInvokeDo([] { EventManager::Emit(Constants::AD::CALLBACK_COMPLETED_OPEN); },
                                                COMPLETED_DELAY));
}

void PageFinish::SetBackgroundAlpha(float alpha) {
  if (auto* image = GetComponent<sph::Image>()) image->color.a = alpha;
}

void PageFinish::HideFinishi() {
  // The list holds pointers to the members, so the loop reads the Refs in place without copying
  // them.
  for (const auto* part : {&panelWinTxt, &panelWinGold, &panelRewardBox, &btnNext, &btnRetry}) UIUtil::Hide(part->Get());
  SetBackgroundAlpha(0.0f);
}

void PageFinish::ShowFinish() {
  for (const auto* part : {&panelWinTxt, &panelWinGold, &panelRewardBox}) UIUtil::Show(part->Get());
  SetBackgroundAlpha(SHOWN_ALPHA);
  SetLabel(UIUtil::ChildAt(panelWinGold.Get(), {1}), "+ " + std::to_string(WinGold));
  // With WinGold 30 and multiple 3, the two labels read "+ 30" and "+ 90".
  SetLabel(UIUtil::ChildAt(panelRewardBox.Get(), {0, 2, 0}), "+ " + std::to_string(multiple * WinGold));
  if (sph::GameObject* o = UIUtil::ChildAt(panelRewardBox.Get(), {1, 0}))
    if (auto* t = o->GetComponent<sph::Text>()) t->SetMessage(sph::Message(N_("X {0} COINS"), {std::to_string(multiple)}));
  if (sph::GameObject* icon = UIUtil::ChildAt(panelRewardBox.Get(), {0, 1}); icon && ParticleManager::Instance) {
    const glm::vec3 at = icon->transform()->Position();
    ParticleManager::Instance->PlayGoldStar(at.x, at.y, at.z);
  }
  sph::Ref<PageFinish> self(this);
  StartCoroutine(CoroutineUtil::DelayToInvokeDo(
      [self] {
        // The callbacks run after this method has returned, so each one tests self again before it
        // touches the page.
        if (!self) return;
        UIUtil::Show(self->btnRetry.Get());
        UIUtil::Show(self->btnNext.Get());
        // Next and retry get their listeners only here, together with becoming visible. Both read
        // WinGold at the tap, not at the reveal.
        UIUtil::AttachListener(self->btnNext.Get(), [self] {
          if (self) self->PublishNext();
        });
        UIUtil::AttachListener(self->btnRetry.Get(), [self] {
          if (!self) return;
          auto message = MakeEventMessage();
          message->SetInt("coins", self->WinGold);
          EventManager::Emit(Constants::EVENT::CLICKED_RETRY_IN_FINISH, message);
        });
      },
      BUTTONS_DELAY));
}

void PageFinish::PublishNext() {
  auto message = MakeEventMessage();
  // With WinGold 30 and multiple 3 this sends 30, or 30 + 90 = 120 once the reward flag is set:
  // the reward comes on top of the base gold.
  message->SetInt("coins", WinGold + (isWatchRewardAdSuccess ? WinGold * multiple : 0));
  EventManager::Emit(Constants::EVENT::CLICKED_NEXT_LEVEL_IN_FINISH, message);
}

void PageFinish::ShowReward(bool flag) {
  // Must be stored before PublishNext, which reads it to decide the amount. A false flag publishes
  // nothing, and the page stays up.
  isWatchRewardAdSuccess = flag;
  if (flag) PublishNext();
}
