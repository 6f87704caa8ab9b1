/*
 * Runs merges and glides as per-frame interpolations, then settles which objects stay visible. The
 * moving object's start is captured once while the other's position is read every frame, so a move
 * homes in on something that keeps rolling. A player's merge ends in SwapPlayerBall, which
 * advances the ball index and clears the player's flag; a roadside merge ends by showing the ball
 * handed in.
 */
#include "runner/Move.h"

#include <algorithm>

#include "platform/Layers.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/media/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "runner/Enemy.h"
#include "runner/Player.h"

namespace {

// At speed 2 the fraction reaches 1 after 0.15 s, so a move given only 0.1 s ends at no more than
// about two thirds of the way.
float Fraction(float elapsed, float speed) {
  return std::clamp(elapsed / Move::STEP_SECONDS * speed, 0.0f, 1.0f);
}

void ShowFirstChild(sph::GameObject& ball) {
  if (ball.transform()->ChildCount() > 0) ball.transform()->GetChild(0)->gameObject()->SetActive(true);
}

}  // namespace

sph::Routine Move::MoveToTarget(sph::Ref<sph::GameObject> follower, sph::Ref<sph::GameObject> target, float speed,
                                float time, bool isPlayer) {
  if (!follower || !target) co_return;
  // Decided once, before the loop, so the same object moves for the whole routine. A pull ignores
  // speed and isPlayer while it runs.
  const bool pull = target->layer() == sph::Layers::ENEMY;
  const glm::vec3 followerStart = follower->transform()->Position();
  const glm::vec3 targetStart = target->transform()->Position();
  const glm::vec3 followerScale = follower->transform()->LocalScale();
  float elapsed = 0.0f;
  while (elapsed < time) {
    // Either object may be destroyed while the routine is suspended, so both are checked again
    // after each resume.
    if (!follower || !target) co_return;
    const float dt = sph::Time::deltaTime();
    if (pull) {
      const float k = std::clamp(elapsed / STEP_SECONDS, 0.0f, 1.0f);
      target->transform()->SetPosition(glm::mix(targetStart, follower->transform()->Position(), k));
      target->transform()->Rotate(glm::vec3(dt * PULL_SPIN_DEGREES_PER_SECOND, 0.0f, 0.0f));
    } else {
      const float k = Fraction(elapsed, speed);
      follower->transform()->SetPosition(glm::mix(followerStart, target->transform()->Position(), k));
      // Only an object being absorbed shrinks; the player's ball gliding to
      // the finish marker keeps its size.
      if (isPlayer) follower->transform()->SetLocalScale(glm::mix(followerScale, glm::vec3(ABSORBED_SCALE), k));
    }
    // Added after the step, so the first step runs at fraction 0 and leaves the moving object
    // where it stood.
    elapsed += dt;
    co_await sph::NextFrame();
  }
  if (!follower || !target) co_return;
  if (isPlayer) SwapPlayerBall(*follower, *target);
  if (target && target->layer() == sph::Layers::ENEMY) target->SetActive(false);
  co_await sph::NextFrame();
}

void Move::SwapPlayerBall(sph::GameObject& follower, sph::GameObject& target) {
  Player* player = Player::instance.Get();
  sph::Transform* holder = player ? player->Holder() : nullptr;
  // The sibling index stands for a ball's value only among the holder's children, so any other
  // target must not reach the index arithmetic below.
  if (!player || !holder || target.transform()->Parent() != holder) {
    // Not one of the player's balls: nothing to swap, but the change is over.
    follower.SetActive(false);
    if (player) player->flag = false;
    return;
  }
  const int index = target.transform()->GetSiblingIndex();
  if (index == 0) {
    if (auto* animator = target.GetComponent<sph::Animator>()) animator->SetEnabled(true);
    ShowFirstChild(target);
  }
  const int last = holder->ChildCount() - 1;
  // Merging into ball 4, child 1, gives 2, which is ball 8. The cap keeps the index on an existing
  // child.
  player->childBallID = std::min(index + 1, last);
  if (index + 1 <= last) {
    sph::GameObject& next = *holder->GetChild(index + 1)->gameObject();
    // Both balls have the holder as parent, so the local position carries over directly. It is set
    // before the ball is shown, which keeps it from appearing at its old place.
    next.transform()->SetLocalPosition(target.transform()->LocalPosition());
    // The next ball rolls on as the old one did, not with whatever motion it
    // kept from its last showing.
    auto* from = target.GetComponent<sph::Rigidbody>();
    auto* to = next.GetComponent<sph::Rigidbody>();
    if (from && to) {
      to->SetVelocity(from->velocity());
      to->SetAngularVelocity(from->angularVelocity());
    }
    ShowFirstChild(next);
    next.SetActive(true);
  }
  follower.SetActive(false);
  target.SetActive(false);
  player->flag = false;
}

sph::Routine Move::MoveToTarget1(sph::Ref<sph::GameObject> follower, sph::Ref<sph::GameObject> target, float speed,
                                 float time, bool isPlayer, sph::Ref<sph::GameObject> nextBall) {
  if (!follower || !target) co_return;
  const glm::vec3 followerStart = follower->transform()->Position();
  float elapsed = 0.0f;
  while (elapsed < time) {
    if (!follower || !target) co_return;
    follower->transform()->SetPosition(glm::mix(followerStart, target->transform()->Position(), Fraction(elapsed, speed)));
    elapsed += sph::Time::deltaTime();
    co_await sph::NextFrame();
  }
  // Without isPlayer the routine only moves the follower and hides nothing.
  if (!follower || !target || !isPlayer) co_return;
  follower->SetActive(false);
  if (nextBall) {
    if (auto* enemy = nextBall->GetComponent<Enemy>()) enemy->hasCollided = false;
    nextBall->SetActive(true);
  }
  target->SetActive(false);
}
