#include "follow/FollowEnemy.h"

#include <cstdlib>
#include <string>

#include <glm/glm.hpp>

#include "core/ObjectPooler.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

void FollowEnemy::Awake() { initTag = tag(); }

void FollowEnemy::OnEnable() {
  // A ball handed out again by the pool starts at rest.
  if (!RestsWhenShown()) return;
  if (auto* rb = GetComponent<sph::Rigidbody>()) {
    rb->SetVelocity(glm::vec3(0.0f));
    rb->SetAngularVelocity(glm::vec3(0.0f));
    rb->SetAngularDrag(0.0f);
  }
}

void FollowEnemy::Start() { nextTag = 2 * std::atoi(tag().c_str()); }

void FollowEnemy::OnCollisionEnter(const sph::Collision& collision) {
  if (collision.gameObject) Contact(*collision.gameObject);
}

void FollowEnemy::OnTriggerEnter(sph::GameObject& other) { Contact(other); }

void FollowEnemy::Contact(sph::GameObject& other) {
  // Both must be free: a sinking ball has left "Enemy" and is out of play,
  // whichever of the two hears the contact first.
  if (other.layer() == sph::Layers::ENEMY && gameObject()->layer() == sph::Layers::ENEMY &&
      !other.CompareTag(LAST_VALUE) && other.tag() == tag()) {
    auto* peer = other.GetComponent<FollowEnemy>();
    if (hasCollided || (peer && peer->hasCollided)) return;
    hasCollided = true;
    if (peer) peer->hasCollided = true;
    GetEnemyBallUp();
    other.SetActive(false);
    gameObject()->SetActive(false);
    return;
  }
  if (other.CompareTag(WATER_TAG) && gameObject()->layer() == sph::Layers::ENEMY) Sink();
}

sph::GameObject* FollowEnemy::GetEnemyBallUp() {
  ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
  sph::GameObject* up =
      pool ? pool->GetPooledObjectForever(std::to_string(nextTag), sph::Layers::PLAYER_BALL_NO_SCRIPT) : nullptr;
  if (!up) return nullptr;
  up->SetActive(true);
  if (ShakesPopUp()) sph::Tweens::DOShakeScale(up->transform(), POP_SHAKE_SECONDS, 1.0f, 10, 90.0f, true);
  up->transform()->SetPositionAndRotation(transform()->Position(), transform()->Rotation());
  // Back on "Enemy" for good: the pool looks for its free copies on
  // "playerBallNoScript", so this one is never handed out twice.
  up->SetLayer(sph::Layers::ENEMY);
  auto* rb = up->GetComponent<sph::Rigidbody>();
  if (rb) rb->SetUseGravity(true);
  // Made before the push: a new component starts its ball at rest, which
  // would cancel the push.
  if (!up->GetComponent<FollowEnemy>()) AddSelfTo(*up);
  const glm::vec3 at = transform()->Position();
  const float length = glm::length(at);
  if (rb && length > 0.0f) rb->AddForce(at / length, sph::ForceMode::IMPULSE);
  return up;
}

void FollowEnemy::AddSelfTo(sph::GameObject& up) const { up.AddComponent<FollowEnemy>(); }

void FollowEnemy::Sink() {
  gameObject()->SetLayer(sph::Layers::PLAYER_BALL_NO_SCRIPT);
  // The bobbing places the ball from now on; physics would pull it through
  // the ground under the water.
  if (auto* rb = GetComponent<sph::Rigidbody>()) rb->SetIsKinematic(true);
  sph::Ref<sph::GameObject> self(gameObject());
  sph::Tweens::DOMoveY(transform(), transform()->Position().y - SINK_DEPTH, SINK_SECONDS)
      ->SetEase(sph::Ease::InOutQuad)
      ->SetLoops(SINK_HALF_CYCLES, sph::LoopType::Yoyo)
      ->OnComplete([self] {
        if (self) self->SetActive(false);
      });
}
