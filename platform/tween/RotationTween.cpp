/*
 * Turns a rotation either by slerp between two quaternions or by moving three Euler angles
 * separately. Startup reads the start rotation and picks the path once; Apply computes each step
 * from those stored values, so rounding does not build up in the target.
 */
#include "platform/tween/RotationTween.h"

#include <cmath>

#include "platform/Transform.h"

namespace sph {

RotationTween::RotationTween(Getter getter, Setter setter, glm::vec3 endDegrees, float duration, RotateMode mode)
    : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(endDegrees), mode_(mode) {}

bool RotationTween::Startup() {
  if (!getter_ || !setter_) return false;
  from_ = glm::normalize(getter_());
  shortest_ = mode_ == RotateMode::Fast && !IsRelative();
  if (shortest_) {
    to_ = EulerToQuat(end_);
    // q and -q are the same rotation; the sign nearer from_ keeps the step used by incremental
    // loops within half a turn.
    if (glm::dot(from_, to_) < 0.0f) to_ = -to_;
  } else {
    startAngles_ = QuatToEuler(from_);
    change_ = IsRelative() ? end_ : end_ - startAngles_;
  }
  return true;
}

void RotationTween::Apply(float eased, int loop) {
  const bool incremental = GetLoopType() == LoopType::Incremental;
  if (shortest_) {
    glm::quat q = glm::slerp(from_, to_, eased);
    if (incremental && loop > 0) {
      // Each earlier loop turned by the same rotation once more.
      const glm::quat step = to_ * glm::inverse(from_);
      const glm::quat turns = glm::angleAxis(glm::angle(step) * static_cast<float>(loop), glm::axis(step));
      q = turns * q;
    }
    setter_(glm::normalize(q));
    return;
  }
  // Angle by angle, in double and folded into 0 … 360 so endless spins keep their precision.
  const double f = incremental ? static_cast<double>(eased) + loop : eased;
  glm::vec3 angles;
  for (int i = 0; i < 3; ++i) {
    // 350 plus a change of 20 gives 370, folded to 10. fmod keeps the sign, so -30 needs the added
    // 360 to become 330.
    double a = std::fmod(static_cast<double>(startAngles_[i]) + static_cast<double>(change_[i]) * f, 360.0);
    if (a < 0.0) a += 360.0;
    angles[i] = static_cast<float>(a);
  }
  setter_(EulerToQuat(angles));
}

}  // namespace sph
