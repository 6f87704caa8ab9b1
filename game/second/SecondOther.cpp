/*
 * Turns the meeting of two equal roadside balls into one burst and one pooled ball at the spot.
 * Both partners may hear the same contact, so hasCollided on the two is what keeps the effect
 * single.
 */
#include "second/SecondOther.h"

#include "core/DevLog.h"
#include "core/ObjectPooler.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "runner/PrefabRegistry.h"

void SecondOther::OnCollisionEnter(const sph::Collision& collision) {
  sph::GameObject* other = collision.gameObject;
  if (!other) return;
  DevLog::LogInfoDev("SecondOther contact: {0} ({1})", {other->name(), other->tag()});
  // The value compared is the object's tag; the member `tag` only names the ball to pop up. Two 8s
  // pass, an 8 and a 16 do not, nor do two 2048s.
  if (other->layer() != sph::Layers::SECOND_OTHER || other->CompareTag(LAST_VALUE) || other->tag() != gameObject()->tag())
    return;
  auto* peer = other->GetComponent<SecondOther>();
  // Each pair bursts once: the first of the two to hear the contact marks both.
  if (hasCollided || (peer && peer->hasCollided)) return;
  if (sph::GameObject* burst = PrefabRegistry::Instantiate(BURST_PATH, transform())) {
    burst->transform()->SetLocalPosition(glm::vec3(0.0f));
    burst->transform()->SetLocalScale(BURST_SCALE * transform()->LocalScale());
  }
  hasCollided = true;
  if (peer) peer->hasCollided = true;
  ObjectPooler* pool = OP ? OP.Get() : ObjectPooler::SharedInstance.Get();
  // With no pool or no free ball the pair still counts as burst.
  if (sph::GameObject* up = pool ? pool->GetPooledObject(tag, sph::Layers::ENEMY) : nullptr) {
    up->transform()->SetPositionAndRotation(transform()->Position(), transform()->Rotation());
    up->SetActive(true);
  }
  DevLog::LogInfoDev("SecondOther burst: {0} and {1}", {gameObject()->name(), other->name()});
}
