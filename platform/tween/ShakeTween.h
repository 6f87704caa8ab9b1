#pragma once
// A shake: the value jumps between random offsets around where it stood and
// comes to rest exactly on its start value at the end.
//
// strength: the largest offset on each axis (an axis of strength 0 never
// moves). vibrato: shakes per second (at least two shakes in all).
// randomness 0 … 180 degrees: how far each shake's direction may turn away
// from the straight reversal of the previous one (0: back and forth along one
// line). fadeOut: the offsets shrink to nothing over the duration; otherwise
// they keep full strength until the final return.
//
// The directions are drawn from the platform's seeded generator when the shake
// starts, so a run with the same seed shakes the same way.
#include <vector>

#include <glm/glm.hpp>

#include "platform/tween/PropertyTween.h"

namespace sph {

class ShakeTween final : public Tween {
 public:
  using Getter = PropertyTween<glm::vec3>::Getter;
  using Setter = PropertyTween<glm::vec3>::Setter;

  ShakeTween(Getter getter, Setter setter, float duration, glm::vec3 strength, int vibrato, float randomness,
             bool fadeOut);

  const glm::vec3& StartValue() const { return start_; }
  // Offsets at evenly spaced moments, from the start (zero) to the end (zero);
  // drawn when the shake starts.
  const std::vector<glm::vec3>& Points() const { return points_; }

 protected:
  bool Startup() override;
  void Apply(float eased, int loop) override;

 private:
  Getter getter_;
  Setter setter_;
  glm::vec3 strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  glm::vec3 start_{0.0f};
  std::vector<glm::vec3> points_;
};

}  // namespace sph
