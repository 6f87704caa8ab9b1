/*
 * Keeps the index of the current value ball and animates a merge. SecondPlayerChild raises flag
 * and childBallID, then starts Merge here, which swaps the shown ball at the end and lowers flag
 * again.
 */
#include "second/SecondPlayer.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void SecondPlayer::Awake() { Instance = this; }

int SecondPlayer::Score() const { return SCORE_BALL[static_cast<size_t>(std::clamp(childBallID, 0, LAST_BALL))]; }

sph::Transform* SecondPlayer::Holder() const {
  return transform()->ChildCount() > 0 ? transform()->GetChild(0) : nullptr;
}

sph::GameObject* SecondPlayer::Ball(int index) const {
  sph::Transform* holder = Holder();
  if (!holder || index < 0 || index >= holder->ChildCount()) return nullptr;
  return holder->GetChild(index)->gameObject();
}

sph::Routine SecondPlayer::Merge(sph::Ref<sph::GameObject> other, sph::Ref<sph::GameObject> target, float speed,
                                 float time) {
  if (!other || !target) co_return;
  // The start is fixed while the target's position is read anew each frame, so the approach lands
  // on a moving ball. At speed 1, 0.15 s gives f = 0.5, and a scale of 1 has shrunk to 0.55.
  const glm::vec3 start = other->transform()->Position();
  const glm::vec3 startScale = other->transform()->LocalScale();
  float elapsed = 0.0f;
  while (elapsed < time) {
    if (!other || !target) co_return;
    const float f = std::clamp(elapsed / MERGE_STEP_SECONDS * speed, 0.0f, 1.0f);
    other->transform()->SetPosition(start + (target->transform()->Position() - start) * f);
    other->transform()->SetLocalScale(startScale + (glm::vec3(ABSORBED_SCALE) - startScale) * f);
    co_await sph::NextFrame();
    elapsed += sph::Time::deltaTime();
  }
  if (!other || !target) co_return;
  // The index comes from the target's place in the holder: ball 4 at 1 gives 2, ball 8. For the
  // last ball `next` is the target itself, which stays shown.
  childBallID = std::min(target->transform()->GetSiblingIndex() + 1, LAST_BALL);
  if (sph::GameObject* next = Ball(childBallID); next && next != target.Get()) {
    next->transform()->SetLocalPosition(target->transform()->LocalPosition());
    next->SetActive(true);
    target->SetActive(false);
  }
  other->SetActive(false);
  flag = false;
}
