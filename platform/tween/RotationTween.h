#pragma once
// A tween of Euler angles (degrees, the Transform's z-x-y order).
//
// The angles move axis by axis from the start angles, read as the
// Transform reports them (0 … 360), to the end angles. In Fast mode an
// absolute end is reached the short way round on each axis (from 350 to 10
// turns 20 degrees, not 340); in FastBeyond360 mode, and always in relative
// mode, the change is taken as given, so 360 makes a full turn.
#include "platform/tween/PropertyTween.h"

namespace sph {

enum class RotateMode {
  Fast,           // absolute ends the short way round, at most 180 degrees per axis
  FastBeyond360,  // the change as given, full turns included
};

class RotationTween final : public PropertyTween<glm::vec3> {
 public:
  RotationTween(Getter getter, Setter setter, glm::vec3 endDegrees, float duration, RotateMode mode)
      : PropertyTween(std::move(getter), std::move(setter), endDegrees, duration), mode_(mode) {}

 protected:
  void ResolveChange(const glm::vec3& start, glm::vec3& change) override;
  // Angles are kept in 0 … 360 as written, so endless spins do not lose precision.
  void Apply(float eased, int loop) override;

 private:
  RotateMode mode_;
};

}  // namespace sph
