/*
 * Adds a fading sine to the value read at start and hands the sum to the setter. The loop number
 * is not used, so each loop repeats the same swings.
 */
#include "platform/tween/PunchTween.h"

#include <algorithm>
#include <cmath>

namespace sph {

PunchTween::PunchTween(Getter getter, Setter setter, glm::vec3 punch, float duration, int vibrato,
                       float elasticity)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      punch_(punch),
      vibrato_(std::max(vibrato, 1)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

glm::vec3 PunchTween::Offset(float t) const {
  // Back curves leave 0..1 on their way; the offset is held at zero there.
  if (t <= 0.0f || t >= 1.0f) return glm::vec3(0.0f);
  // Half a sine per swing; the envelope falls linearly to rest at the end.
  float swing = std::sin(Easing::PI * static_cast<float>(vibrato_) * t);
  // Vibrato 4, elasticity 0.5, t 0.375: the sine is -1, becomes -0.5, then fades to -0.3125 of the
  // punch.
  if (swing < 0.0f) swing *= elasticity_;
  return punch_ * ((1.0f - t) * swing);
}

bool PunchTween::Startup() {
  if (!getter_ || !setter_) return false;
  start_ = getter_();
  return true;
}

void PunchTween::Apply(float eased, int loop) { setter_(start_ + Offset(eased)); }

}  // namespace sph
