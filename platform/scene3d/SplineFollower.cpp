/*
 * Moves its object along a path, storing its place as a fraction of the length, so a reshaped path
 * keeps the fraction and not the distance. Update advances the fraction, applies wrapMode at the
 * ends of the clip range, places the object and then calls at most one handler. The setters also
 * place the object at once. The spline is fetched and checked for null at each use.
 */
#include "platform/scene3d/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/scene3d/SplineComputer.h"

namespace sph {

void SplineFollower::SetSpline(SplineComputer* spline) {
  spline_ = spline;
  Place();
}

SplineComputer* SplineFollower::spline() const { return spline_.Get(); }

void SplineFollower::Restart(double percent) {
  percent_ = std::isfinite(percent) ? std::clamp(percent, clipFrom_, clipTo_) : clipFrom_;
  direction_ = 1;
  Place();
}

void SplineFollower::RestartAtDistance(float distance) {
  SplineComputer* s = spline_.Get();
  float length = s ? s->Length() : 0.0f;
  Restart(length > 0.0f ? static_cast<double>(distance) / length : 0.0);
}

void SplineFollower::SetClipRange(double from, double to) {
  from = std::isfinite(from) ? std::clamp(from, 0.0, 1.0) : 0.0;
  to = std::isfinite(to) ? std::clamp(to, 0.0, 1.0) : 1.0;
  // std::clamp needs its lower limit not above its upper one, so reversed ends are put in order.
  if (from > to) std::swap(from, to);
  clipFrom_ = from;
  clipTo_ = to;
  percent_ = std::clamp(percent_, clipFrom_, clipTo_);
  Place();
}

float SplineFollower::distance() const {
  SplineComputer* s = spline_.Get();
  return s ? static_cast<float>(percent_ * s->Length()) : 0.0f;
}

SplineSample SplineFollower::Sample() const {
  SplineComputer* s = spline_.Get();
  return s ? s->EvaluatePercent(percent_) : SplineSample{};
}

void SplineFollower::Place() {
  SplineComputer* s = spline_.Get();
  if (!s || !gameObject()) return;
  SplineSample at = s->EvaluatePercent(percent_);
  if (followRotation) {
    transform()->SetPositionAndRotation(at.position, at.rotation);
  } else {
    transform()->SetPosition(at.position);
  }
}

void SplineFollower::Update() {
  if (!follow) return;
  SplineComputer* s = spline_.Get();
  if (!s) return;
  const float length = s->Length();
  const double move = static_cast<double>(followSpeed) * Time::deltaTime() * direction_;
  const double from = clipFrom_, to = clipTo_, range = to - from;
  bool end = false, beginning = false;
  if (length > 0.0f && move != 0.0 && std::isfinite(move)) {
    // At speed 5 over 0.1 s on a path of length 50, the fraction grows by 0.5 / 50 = 0.01.
    double p = percent_ + move / length;
    if (move > 0.0 && p >= to) {
      switch (wrapMode) {
        case WrapMode::STOP:
          end = percent_ < to;  // fire on arrival only
          p = to;
          break;
        case WrapMode::LOOP:
          end = true;
          // The overshoot carries over: with a clip range of 0.2..0.8, p = 0.9 becomes 0.2 + 0.1 =
          // 0.3. An empty range is kept away from fmod, which would give NaN.
          p = range > 0.0 ? from + std::fmod(p - to, range) : from;
          break;
        case WrapMode::PING_PONG:
          end = true;
          // The same overshoot reflects to 0.8 - 0.1 = 0.7, and flipping direction_ sends the next
          // move back.
          p = range > 0.0 ? to - std::fmod(p - to, range) : to;
          direction_ = -direction_;
          break;
      }
    } else if (move < 0.0 && p <= from) {
      switch (wrapMode) {
        case WrapMode::STOP:
          beginning = percent_ > from;
          p = from;
          break;
        case WrapMode::LOOP:
          beginning = true;
          p = range > 0.0 ? to - std::fmod(from - p, range) : to;
          break;
        case WrapMode::PING_PONG:
          beginning = true;
          p = range > 0.0 ? from + std::fmod(from - p, range) : from;
          direction_ = -direction_;
          break;
      }
    }
    percent_ = std::clamp(p, from, to);
  }
  // Comes before the handlers, so they see the new position and a Restart made in one is not
  // overwritten.
  Place();
  // Copies: a handler may replace itself.
  if (end && onEndReached) {
    auto handler = onEndReached;
    handler();
  } else if (beginning && onBeginningReached) {
    auto handler = onBeginningReached;
    handler();
  }
}

}  // namespace sph
