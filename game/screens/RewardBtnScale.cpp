/*
 * Registers ResetImgScale by name for the animation's event, which schedules the next Play through
 * a Ref tested after the wait.
 */
#include "screens/RewardBtnScale.h"

#include "core/CoroutineUtil.h"
#include "platform/GameObject.h"
#include "platform/media/Animation.h"

RewardBtnScale::RewardBtnScale() { RegisterMethod("ResetImgScale", [this] { ResetImgScale(); }); }

void RewardBtnScale::OnEnable() { anim = GetComponent<sph::Animation>(); }

void RewardBtnScale::ResetImgScale() {
  sph::Ref<sph::Animation> a = anim;
  StartCoroutine(CoroutineUtil::WaitForSecondsRealtime(REPLAY_DELAY, [a] {
    if (a) a->Play();
  }));
}
