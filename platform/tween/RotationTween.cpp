#include "platform/tween/RotationTween.h"

#include <cmath>

namespace sph {

void RotationTween::ResolveChange(const glm::vec3& start, glm::vec3& change) {
  if (IsRelative() || mode_ != RotateMode::Fast) return;
  for (int i = 0; i < 3; ++i) {
    float d = std::fmod(change[i], 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    change[i] = d;
  }
}

void RotationTween::Apply(float eased, int loop) {
  const double f = GetLoopType() == LoopType::Incremental ? static_cast<double>(eased) + loop : eased;
  glm::vec3 angles;
  for (int i = 0; i < 3; ++i) {
    double a = std::fmod(static_cast<double>(start_[i]) + static_cast<double>(change_[i]) * f, 360.0);
    if (a < 0.0) a += 360.0;
    angles[i] = static_cast<float>(a);
  }
  setter_(angles);
}

}  // namespace sph
