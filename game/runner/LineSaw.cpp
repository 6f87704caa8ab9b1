/*
 * Starts two endless tweens on the blade once and leaves all further motion to them, with no
 * per-frame code.
 */
#include "runner/LineSaw.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/tween/Tweens.h"

void LineSaw::Start() {
  if (transform()->ChildCount() < 2) {
    sph::Log::Error("LineSaw: \"" + name() + "\" has no blade (child 1)");
    return;
  }
  sph::Transform* blade = transform()->GetChild(1);
  sph::Tweens::DOLocalRotate(blade, glm::vec3(SPIN_DEGREES_PER_SECOND, 0.0f, 0.0f), 1.0f,
                             sph::RotateMode::FastBeyond360)
      ->SetRelative()
      ->SetEase(sph::Ease::Linear)
      ->SetLoops(-1, sph::LoopType::Restart);
  // Yoyo plays the slide backwards on every second loop, so a full cycle takes 4 s.
  sph::Tweens::DOLocalMoveZ(blade, SLIDE_TO_Z, SLIDE_SECONDS)
      ->SetEase(sph::Ease::Linear)
      ->SetLoops(-1, sph::LoopType::Yoyo);
}
