/*
 * Places its object behind the target each frame, easing yaw and height towards the target's, then
 * looks at it. It runs in LateUpdate, so it sees where the target ended up after that frame's
 * updates.
 */
#include "runner/SmoothFollowNormal.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Interpolates between two headings along the shorter way round (degrees).
float LerpAngle(float a, float b, float t) {
  // From 350 to 10 degrees the difference is -340, which becomes +20, so halfway gives 360 rather
  // than a swing back through 180.
  float delta = std::fmod(b - a, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

}  // namespace

void SmoothFollowNormal::Awake() { instance = this; }

void SmoothFollowNormal::LateUpdate() {
  sph::GameObject* go = target.Get();
  if (!go) return;
  sph::Transform* t = transform();
  sph::Transform* tt = go->transform();
  const float dt = sph::Time::deltaTime();

  const glm::vec3 targetPos = tt->Position();
  const float wantedYaw = tt->EulerAngles().y + offsetAngleY;
  const float wantedHeight = targetPos.y + height;

  // The share of the gap closed this frame is damping × dt, capped at 1 so that a long frame
  // cannot overshoot.
  const float yaw = LerpAngle(t->EulerAngles().y, wantedYaw, rotationDamping * dt);
  const float y = t->Position().y + (wantedHeight - t->Position().y) * Clamp01(heightDamping * dt);

  const glm::vec3 heading = sph::EulerToQuat({0.0f, yaw, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
  glm::vec3 pos = targetPos - heading * distance;
  // The sideways part of the offset is dropped, so the camera stays level with the target in x and
  // yaw only changes how far back it sits in z.
  pos.x = targetPos.x;
  pos.y = y;
  t->SetPosition(pos);
  t->LookAt(targetPos);
}
