#pragma once
// A punch: the value springs out by `punch` from where it stands and swings
// back and forth around it, the swings dying away, until it rests exactly on
// its start value at the end.
//
// vibrato: how many swings (half oscillations) over the duration, at least 1.
// elasticity 0 … 1: how far a swing goes past the start value in the other
// direction (0: never past it, 1: as far as on the punch side).
#include <glm/glm.hpp>

#include "platform/tween/PropertyTween.h"

namespace sph {

class PunchTween final : public Tween {
 public:
  using Getter = PropertyTween<glm::vec3>::Getter;
  using Setter = PropertyTween<glm::vec3>::Setter;

  PunchTween(Getter getter, Setter setter, glm::vec3 punch, float duration, int vibrato, float elasticity);

  const glm::vec3& StartValue() const { return start_; }
  // The offset from the start value at eased fraction `t` (zero at 0 and 1).
  glm::vec3 Offset(float t) const;

 protected:
  bool Startup() override;
  void Apply(float eased, int loop) override;

 private:
  Getter getter_;
  Setter setter_;
  glm::vec3 punch_;
  int vibrato_;
  float elasticity_;
  glm::vec3 start_{0.0f};
};

}  // namespace sph
