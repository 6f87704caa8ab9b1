/*
 * Moves a camera's object toward an offset from one target and turns it toward another, easing
 * both, then records the resulting pose and field of view. Awake registers the camera with the
 * CameraBrain, and OnEnable takes a fresh activation stamp and asks for a snap. UpdateState places
 * before it turns, because the aim is measured from the position just reached.
 */
#include "platform/scene3d/VirtualCamera.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/scene3d/CameraBrain.h"
#include "platform/scene3d/LookRotation.h"

namespace sph {
namespace {

// Fraction of the gap to close in dt seconds when 99 % closes in `damping` seconds.
float DampFactor(float damping, float dt) {
  if (!(damping > 0.0f)) return 1.0f;
  if (!(dt > 0.0f)) return 0.0f;
  // Damping 1 and dt 0.5 give 1 - 0.01^0.5 = 0.9; two such steps leave 0.1 * 0.1 = 0.01 of the
  // gap, so easing toward a still target does not depend on the frame rate.
  return 1.0f - std::pow(0.01f, dt / damping);
}

glm::quat OffsetRotation(VirtualCamera::BindingMode mode, const Transform& target) {
  switch (mode) {
    case VirtualCamera::BindingMode::WORLD_SPACE:
      break;
    case VirtualCamera::BindingMode::TARGET_YAW: {
      glm::vec3 f = target.Forward();
      // A target looking straight up or down has no heading, so the offset falls back to world
      // axes.
      if (f.x * f.x + f.z * f.z < 1e-12f) break;
      return glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0, 1, 0));
    }
    case VirtualCamera::BindingMode::TARGET:
      return target.Rotation();
  }
  return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

bool VirtualCamera::IsLive() const {
  CameraBrain* brain = gameObject()->engine()->GetSystem<CameraBrain>();
  return brain && brain->ActiveVirtualCamera() == this;
}

void VirtualCamera::Awake() {
  CameraBrain::Of(*gameObject()->engine()).Register(this);
  state_ = {transform()->Position(), transform()->Rotation(), fieldOfView};
}

void VirtualCamera::OnEnable() {
  activationStamp_ = CameraBrain::Of(*gameObject()->engine()).NextActivationStamp();
  snap_ = true;
}

void VirtualCamera::UpdateState(float dt) {
  Transform* self = transform();
  glm::vec3 position = self->Position();
  if (GameObject* target = follow.Get()) {
    const Transform& t = *target->transform();
    glm::vec3 wanted = t.Position() + OffsetRotation(bindingMode, t) * followOffset;
    if (snap_) {
      position = wanted;
    } else {
      for (int axis = 0; axis < 3; ++axis)
        position[axis] += (wanted[axis] - position[axis]) * DampFactor(followDamping[axis], dt);
    }
    self->SetPosition(position);
  }
  glm::quat rotation = self->Rotation();
  if (GameObject* target = lookAt.Get()) {
    glm::vec3 aim = target->transform()->Position() + lookAtOffset - position;
    if (glm::length(aim) > 1e-6f) {
      glm::quat wanted = LookRotation(aim);
      rotation = snap_ ? wanted : glm::slerp(rotation, wanted, DampFactor(lookAtDamping, dt));
      self->SetRotation(rotation);
      // Read back so that state_ holds what the transform kept.
      rotation = self->Rotation();
    }
  }
  state_ = {position, rotation, fieldOfView};
  snap_ = false;
}

}  // namespace sph
