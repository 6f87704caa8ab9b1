#pragma once
// A tween of one value read and written through a getter and a setter:
// float, 2-, 3- or 4-vectors (positions, scales, colours, counters).
// Rotations have their own tween (RotationTween.h).
//
// The start value is read when the delay is over; the end value is the one
// given, or start + the given value in relative mode. Incremental loops add
// the whole change once more for every loop already done.
#include <concepts>
#include <functional>
#include <utility>

#include <glm/glm.hpp>

#include "platform/tween/Tween.h"

namespace sph {

template <class V>
concept TweenValue = std::same_as<V, float> || std::same_as<V, glm::vec2> || std::same_as<V, glm::vec3> ||
                     std::same_as<V, glm::vec4>;

template <TweenValue V>
class PropertyTween final : public Tween {
 public:
  using Getter = std::function<V()>;
  using Setter = std::function<void(V)>;

  PropertyTween(Getter getter, Setter setter, V endValue, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

  // Valid once the tween has started (after its delay).
  const V& StartValue() const { return start_; }
  // The change from start to end of one loop (resolved at start).
  const V& Change() const { return change_; }

 protected:
  bool Startup() override {
    if (!getter_ || !setter_) return false;
    start_ = getter_();
    change_ = IsRelative() ? end_ : end_ - start_;
    return true;
  }
  void Apply(float eased, int loop) override {
    const float f = GetLoopType() == LoopType::Incremental ? eased + static_cast<float>(loop) : eased;
    setter_(start_ + change_ * f);
  }

  Getter getter_;
  Setter setter_;
  V end_;
  V start_{};
  V change_{};
};

}  // namespace sph
