#include "economy/PageRewardBox.h"

#include "core/CoroutineUtil.h"
#include "core/EventManager.h"
#include "platform/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

void PageRewardBox::OnEnable() {
  sph::GameObject* back = bg.Get();
  if (!back) return;
  // One turn at a time, each continuing where the last ended; a new showing
  // replaces the old turn rather than adding its speed to it.
  sph::Tweens::Kill(back->transform());
  sph::Tweens::DOLocalRotate(back->transform(), glm::vec3(0.0f, 0.0f, 360.0f), TURN_SECONDS, sph::RotateMode::FastBeyond360)
      ->SetRelative()
      ->SetEase(sph::Ease::Linear)
      ->SetLoops(-1, sph::LoopType::Incremental);
}

void PageRewardBox::ShowNewBox() {
  if (btnNext) btnNext->SetActive(false);
  if (btnReward) btnReward->SetActive(false);
  if (noOpenScaleTween) noOpenScaleTween->Pause();
  if (sph::GameObject* closed = rewardBoxRate.Get()) {
    sph::Ref<sph::GameObject> shut(closed), open(rewardBoxShow);
    sph::Tweens::DOShakeScale(closed->transform(), SHAKE_SECONDS, glm::vec3(0.5f, 0.5f, 0.0f), 10, 90.0f, true)
        ->OnComplete([shut, open] {
          if (open) open->SetActive(true);
          if (shut) shut->SetActive(false);
        });
  }
  StartCoroutine(CoroutineUtil::DelayToInvokeDo(
      [] { EventManager::Emit(Constants::AD::CALLBACK_NEXT_IN_FINISH_OLD); }, NEXT_DELAY_SECONDS));
}
