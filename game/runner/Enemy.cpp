/*
 * Handles contact between roadside balls. Balls of different value play a hit sound; for equal
 * values the ball of the next value is taken from the object pool and passed, with both old balls,
 * to a short merge move. The hasCollided flags of the two partners keep a pair from merging twice.
 */
#include "runner/Enemy.h"

#include <charconv>

#include "core/ObjectPooler.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "runner/GameManager.h"
#include "runner/Move.h"
#include "runner/PrefabRegistry.h"

namespace {

constexpr std::string_view LAST_VALUE = "2048";

bool SoundOn() { return GameManager::instance && GameManager::instance->isAudioOpen == 1; }

}  // namespace

std::string Enemy::NextValueTag(std::string_view tag) {
  int value = 0;
  const auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), value);
  // The whole tag has to be a number: "8x" stops before its end and gives an empty result.
  if (ec != std::errc() || end != tag.data() + tag.size()) return {};
  // A power of two shares no bit with the number below it: 8 & 7 is 0, while 6 & 5 is 4 and is
  // refused.
  if (value < 2 || value >= 2048 || (value & (value - 1)) != 0) return {};
  return std::to_string(value * 2);
}

void Enemy::Awake() {
  OP = ObjectPooler::SharedInstance;
  if (_tag.empty()) _tag = NextValueTag(tag());
}

void Enemy::Start() {
  // The roadside balls come with effects of their own that the runner never
  // plays; drop them so they cost nothing.
  for (auto* particles : gameObject()->GetComponentsInChildren<sph::ParticleSystem>(true)) sph::Destroy(particles);
}

void Enemy::OnCollisionEnter(const sph::Collision& collision) {
  sph::GameObject* other = collision.gameObject;
  // Checking only the other ball for 2048 is enough, since a merge further down needs equal tags.
  if (!other || other->layer() != sph::Layers::ENEMY || other->CompareTag(LAST_VALUE)) return;
  if (other->tag() != tag()) {
    if (SoundOn() && hitAudio) hitAudio->Play();
    return;
  }
  auto* otherEnemy = other->GetComponent<Enemy>();
  if (hasCollided || !otherEnemy || otherEnemy->hasCollided) return;
  // Fetched before the flags are set, so a failed fetch leaves both balls free to merge at a later
  // touch.
  sph::GameObject* next = GetUpBall();
  if (!next) return;  // no ball of the next value: both stay as they are
  PlayBoomParticle();
  hasCollided = true;
  otherEnemy->hasCollided = true;
  StartCoroutine(Move::MoveToTarget1(other, gameObject(), MERGE_SPEED, MERGE_SECONDS, true, next));
}

sph::GameObject* Enemy::GetUpBall() {
  // Falls back to the shared pool when there was none yet at Awake.
  ObjectPooler* pool = OP ? OP.Get() : ObjectPooler::SharedInstance.Get();
  if (!pool) {
    sph::Log::Error("Enemy: no object pool for the ball \"" + _tag + "\"");
    return nullptr;
  }
  // Kept until the course is rebuilt: a merged ball stays on the road like
  // any other roadside ball instead of vanishing on the pool's release timer.
  sph::GameObject* ball = pool->GetPooledObjectForever(_tag, sph::Layers::ENEMY);
  if (!ball) {
    sph::Log::Error("Enemy: the pool has no free ball \"" + _tag + "\" on layer 6");
    return nullptr;
  }
  ball->transform()->SetPositionAndRotation(transform()->Position(), transform()->Rotation());
  if (auto* rb = ball->GetComponent<sph::Rigidbody>()) {
    // A reused ball may still carry the motion of its last use.
    rb->SetVelocity(glm::vec3(0.0f));
    rb->SetAngularVelocity(glm::vec3(0.0f));
  }
  // A flag left from an earlier merge would make the reused ball refuse every new one.
  if (auto* enemy = ball->GetComponent<Enemy>()) enemy->hasCollided = false;
  ball->SetActive(true);
  return ball;
}

void Enemy::UpBall() {
  GetUpBall();
  gameObject()->SetActive(false);
}

void Enemy::PlayBoomParticle() {
  sph::GameObject* boom = PrefabRegistry::Instantiate(BOOM_PARTICLE_PATH, transform());
  if (!boom) return;
  boom->transform()->SetLocalPosition(glm::vec3(0.0f));
  boom->transform()->SetLocalScale(BOOM_SCALE * transform()->LocalScale());
  if (GameManager::instance) GameManager::instance->SetBoomParticleColor(boom, tag());
}
