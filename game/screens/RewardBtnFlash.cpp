/*
 * Registers ResetImgPosition by name so that the animation's event can reach it. The sweep repeats
 * because each event schedules the next Play.
 */
#include "screens/RewardBtnFlash.h"

#include "core/CoroutineUtil.h"
#include "platform/GameObject.h"
#include "platform/media/Animation.h"
#include "platform/ui/RectTransform.h"

RewardBtnFlash::RewardBtnFlash() { RegisterMethod("ResetImgPosition", [this] { ResetImgPosition(); }); }

void RewardBtnFlash::OnEnable() { anim = GetComponent<sph::Animation>(); }

void RewardBtnFlash::ResetImgPosition() {
  if (sph::RectTransform* rt = sph::RectTransformOf(gameObject())) rt->SetAnchoredPosition({START_X, 0.0f});
  // The Ref is tested after the wait, since the animation may be destroyed meanwhile.
  sph::Ref<sph::Animation> a = anim;
  StartCoroutine(CoroutineUtil::WaitForSecondsRealtime(REPLAY_DELAY, [a] {
    if (a) a->Play();
  }));
}
