#include "second/SecondEnemy.h"

#include <cstdlib>
#include <string>

#include <glm/glm.hpp>

#include "core/ObjectPooler.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

void SecondEnemy::Start() { nextTag = 2 * std::atoi(tag().c_str()); }

void SecondEnemy::OnCollisionEnter(const sph::Collision& collision) {
  if (collision.gameObject) Contact(*collision.gameObject);
}

void SecondEnemy::OnTriggerEnter(sph::GameObject& other) { Contact(other); }

void SecondEnemy::Contact(sph::GameObject& other) {
  // Both must be free: a sinking ball has left "Enemy" and is out of play.
  if (other.layer() == sph::Layers::ENEMY && gameObject()->layer() == sph::Layers::ENEMY &&
      !other.CompareTag(LAST_VALUE) && other.tag() == tag()) {
    auto* peer = other.GetComponent<SecondEnemy>();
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

sph::GameObject* SecondEnemy::GetEnemyBallUp() {
  ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
  sph::GameObject* up =
      pool ? pool->GetPooledObjectForever(std::to_string(nextTag), sph::Layers::PLAYER_BALL_NO_SCRIPT) : nullptr;
  if (!up) return nullptr;
  up->SetActive(true);
  up->transform()->SetPositionAndRotation(transform()->Position(), transform()->Rotation());
  // Back on "Enemy" for good: the pool hands out only copies on
  // "playerBallNoScript", so this one is never given out twice.
  up->SetLayer(sph::Layers::ENEMY);
  auto* rb = up->GetComponent<sph::Rigidbody>();
  if (rb) rb->SetUseGravity(true);
  if (!up->GetComponent<SecondEnemy>()) up->AddComponent<SecondEnemy>();
  const glm::vec3 at = transform()->Position();
  const float length = glm::length(at);
  if (rb && length > 0.0f) rb->AddForce(at / length, sph::ForceMode::IMPULSE);
  return up;
}

void SecondEnemy::Sink() {
  gameObject()->SetLayer(sph::Layers::PLAYER_BALL_NO_SCRIPT);
  if (auto* rb = GetComponent<sph::Rigidbody>()) rb->SetIsKinematic(true);
  sph::Ref<sph::GameObject> self(gameObject());
  sph::Tweens::DOMoveY(transform(), transform()->Position().y - SINK_DEPTH, SINK_SECONDS)
      ->SetEase(sph::Ease::InOutQuad)
      ->SetLoops(SINK_HALF_CYCLES, sph::LoopType::Yoyo)
      ->OnComplete([self] {
        if (self) self->SetActive(false);
      });
}
