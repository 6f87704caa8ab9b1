#pragma once
// Easing curves: pure functions from normalised time t (0 at the start of a
// tween, 1 at its end) to the fraction of the change applied. Every curve
// maps 0 to 0 and 1 to 1; the Back curves overshoot in between (they leave
// 0..1 by up to about 10 %), the others stay inside 0..1.
//
// Formulas are the classic Penner set: In accelerates from rest, Out
// decelerates to rest, InOut does both, meeting at (0.5, 0.5).
#include <cmath>

namespace sph {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,  // the default of every tween that is given none
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
};

class Easing {
 public:
  // Overshoot of the Back curves (about 10 %), and its in-out variant.
  static constexpr float BACK = 1.70158f;
  static constexpr float BACK_IN_OUT = BACK * 1.525f;
  static constexpr float HALF_PI = 1.57079632679489662f;
  static constexpr float PI = 3.14159265358979324f;

  static float Linear(float t) { return t; }
  static float InSine(float t) { return 1.0f - std::cos(t * HALF_PI); }
  static float OutSine(float t) { return std::sin(t * HALF_PI); }
  static float InOutSine(float t) { return -(std::cos(PI * t) - 1.0f) * 0.5f; }
  static float InQuad(float t) { return t * t; }
  static float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
  static float InOutQuad(float t) {
    if (t < 0.5f) return 2.0f * t * t;
    const float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * 0.5f;
  }
  static float InCubic(float t) { return t * t * t; }
  static float OutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
  }
  static float InOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    const float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u * 0.5f;
  }
  static float InExpo(float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f); }
  static float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t); }
  static float InOutExpo(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (t < 0.5f) return std::exp2(20.0f * t - 10.0f) * 0.5f;
    return (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
  }
  static float InBack(float t) { return (BACK + 1.0f) * t * t * t - BACK * t * t; }
  static float OutBack(float t) {
    const float u = t - 1.0f;
    return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
  }
  static float InOutBack(float t) {
    if (t < 0.5f) {
      const float u = 2.0f * t;
      return u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT) * 0.5f;
    }
    const float u = 2.0f * t - 2.0f;
    return (u * u * ((BACK_IN_OUT + 1.0f) * u + BACK_IN_OUT) + 2.0f) * 0.5f;
  }

  // The curve `ease` at t; t outside 0..1 is clamped, and the ends are exact.
  static float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
      case Ease::Linear: return Linear(t);
      case Ease::InSine: return InSine(t);
      case Ease::OutSine: return OutSine(t);
      case Ease::InOutSine: return InOutSine(t);
      case Ease::InQuad: return InQuad(t);
      case Ease::OutQuad: return OutQuad(t);
      case Ease::InOutQuad: return InOutQuad(t);
      case Ease::InCubic: return InCubic(t);
      case Ease::OutCubic: return OutCubic(t);
      case Ease::InOutCubic: return InOutCubic(t);
      case Ease::InExpo: return InExpo(t);
      case Ease::OutExpo: return OutExpo(t);
      case Ease::InOutExpo: return InOutExpo(t);
      case Ease::InBack: return InBack(t);
      case Ease::OutBack: return OutBack(t);
      case Ease::InOutBack: return InOutBack(t);
    }
    return t;
  }
};

}  // namespace sph
