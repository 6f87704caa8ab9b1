#pragma once
// A tween of a rotation given in Euler degrees (the Transform's z-x-y order).
//
// Fast mode with an absolute end turns the shortest way from the current
// rotation to the end rotation (a spinning ball sent to (30, 0, 0) settles
// without wobbling through other axes; 350 → 10 of yaw turns 20 degrees).
// FastBeyond360 mode, and relative mode always, add the given angles to the
// start angles axis by axis, so 360 makes a full turn. Incremental loops
// continue by the same turn each loop.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/Tween.h"

namespace sph {

enum class RotateMode {
  Fast,           // an absolute end the shortest way round (at most half a turn)
  FastBeyond360,  // the angles as given, full turns included
};

class RotationTween final : public Tween {
 public:
  using Getter = std::function<glm::quat()>;
  using Setter = std::function<void(glm::quat)>;

  RotationTween(Getter getter, Setter setter, glm::vec3 endDegrees, float duration, RotateMode mode);

 protected:
  bool Startup() override;
  void Apply(float eased, int loop) override;

 private:
  Getter getter_;
  Setter setter_;
  glm::vec3 end_;
  RotateMode mode_;
  bool shortest_ = false;  // resolved at start: Fast with an absolute end
  glm::quat from_{1, 0, 0, 0};
  glm::quat to_{1, 0, 0, 0};
  glm::vec3 startAngles_{0.0f};  // degrees, for the angle-by-angle path
  glm::vec3 change_{0.0f};
};

}  // namespace sph
