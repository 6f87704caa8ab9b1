/*
 * Runs two independent tweens on one transform: an endless turn begun in Start, and a single rise
 * begun by each ShowUp call.
 */
#include "runner/SelfRotate.h"

#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"

void SelfRotate::Start() {
  // Each loop adds one full turn in one second, and the linear easing keeps the speed even where
  // loops meet.
  sph::Tweens::DORotate(transform(), glm::vec3(0.0f, SPIN_DEGREES_PER_SECOND, 0.0f), 1.0f,
                        sph::RotateMode::FastBeyond360)
      ->SetRelative()
      ->SetEase(sph::Ease::Linear)
      ->SetLoops(-1, sph::LoopType::Restart);
}

void SelfRotate::ShowUp(float pt_x, float pt_y, float pt_z, std::function<void(sph::GameObject*)> callback) {
  transform()->SetPosition(glm::vec3(pt_x, pt_y, pt_z));
  sph::Ref<sph::GameObject> self = gameObject();
  sph::Tweens::DOMoveY(transform(), pt_y + SHOW_UP_RISE, SHOW_UP_SECONDS)
      ->SetEase(sph::Ease::InOutBack)
      ->OnComplete([self, callback = std::move(callback)] {
        // The object may be destroyed during the rise, and the callback may destroy or hide it
        // too, hence the second test below.
        if (!self) return;
        if (callback) callback(self.Get());
        if (self && self->activeSelf()) self->SetActive(false);
      });
}
