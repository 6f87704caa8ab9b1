/*
 * Start stores the rig's resting pose, and ToPlay sets the end point and runs Fly, which ends by
 * restoring that pose.
 */
#include "runner/PreviewMap.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/Time.h"
#include "platform/Transform.h"
#include "runner/GameManager.h"
#include "runner/Player.h"

void PreviewMap::Start() {
  originPos = transform()->LocalPosition();
  originRotationV3 = transform()->LocalEulerAngles();
}

// Without a player the earlier startPos stays in force.
void PreviewMap::Init() {
  if (auto* p = Player::instance.Get()) startPos = p->transform()->LocalPosition();
  startRotationV3 = glm::vec3(0.0f);
}

void PreviewMap::ToPlay() {
  Init();
  // Two flights would write the same transform. Stopping one also cancels its pending reset, so
  // the new flight starts from wherever the rig stands.
  if (flight_ != 0) StopCoroutine(flight_);
  flight_ = StartCoroutine(Fly());
}

void PreviewMap::ReSetTransform() {
  transform()->SetLocalPosition(originPos);
  transform()->SetLocalEulerAngles(originRotationV3);
}

sph::Routine PreviewMap::Fly() {
  sph::Transform* t = transform();
  const glm::vec3 p0 = t->LocalPosition();
  const glm::quat r0 = t->LocalRotation();
  const glm::quat r1 = sph::EulerToQuat(startRotationV3);
  float elapsed = 0.0f;
  while (elapsed < FLIGHT_SECONDS) {
    elapsed += sph::Time::deltaTime();
    // Capped at 1 so that a long last frame lands exactly on the end pose: 1.6 s elapsed still
    // gives 1.
    const float k = std::min(elapsed / FLIGHT_SECONDS, 1.0f);
    t->SetLocalPosition(glm::mix(p0, startPos, k));
    t->SetLocalRotation(glm::slerp(r0, r1, k));
    co_await sph::NextFrame();
  }
  if (auto* gm = GameManager::instance.Get()) gm->ResetCameraToMain();
  co_await sph::WaitSeconds(RESET_DELAY_SECONDS);
  ReSetTransform();
  flight_ = 0;
}
