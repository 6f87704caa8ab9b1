/*
 * Moves a value along straight lines between random offsets around its start. Startup draws the
 * whole path once, and Apply only interpolates along it, so later loops replay the same shake. The
 * path's first and last points stay zero, which brings the value back to its start. An axis
 * without strength is masked out of every direction drawn.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/Random.h"

namespace sph {

namespace {

// A random unit vector with zero on the axes `mask` leaves out.
glm::vec3 RandomDirection(const glm::vec3& mask) {
  for (int attempt = 0; attempt < 32; ++attempt) {
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) v[i] = Random::Range(-1.0f, 1.0f);  // drawn in axis order
    v *= mask;
    const float len = glm::length(v);
    // Keeping only vectors inside the unit ball stops directions from crowding towards the corners
    // of the cube; very short ones are dropped because dividing by their length is unreliable.
    if (len > 1e-3f && len <= 1.0f) return v / len;
  }
  // After 32 misses the first allowed axis serves, so the search always ends.
  for (int i = 0; i < 3; ++i)
    if (mask[i] != 0.0f) {
      glm::vec3 v(0.0f);
      v[i] = 1.0f;
      return v;
    }
  return glm::vec3(0.0f);
}

// The reversal of `previous`, turned by up to `randomness` degrees within the
// axes `mask` allows.
glm::vec3 NextDirection(const glm::vec3& previous, const glm::vec3& mask, int axes, float randomness) {
  const glm::vec3 back = -previous;
  if (randomness <= 0.0f || axes < 2) return back;
  const float angle = glm::radians(Random::Range(-randomness, randomness));
  glm::vec3 axis;
  if (axes == 2) {
    // For a mask of (1, 0, 1) this is (0, 1, 0), so turning about it stays in the x-z plane.
    axis = glm::vec3(1.0f) - mask;  // the normal of the plane the shake stays in
  } else {
    axis = glm::vec3(0.0f);
    // A direction parallel to the previous one gives a zero cross product and no axis to turn
    // about, so another is drawn.
    for (int attempt = 0; attempt < 32 && glm::length(axis) < 1e-3f; ++attempt)
      axis = glm::cross(previous, RandomDirection(mask));
    if (glm::length(axis) < 1e-3f) return back;
    axis = glm::normalize(axis);
  }
  glm::vec3 d = (glm::angleAxis(angle, axis) * back) * mask;
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : back;
}

}  // namespace

ShakeTween::ShakeTween(Getter getter, Setter setter, float duration, glm::vec3 strength, int vibrato,
                       float randomness, bool fadeOut)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(std::max(vibrato, 1)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut) {}

bool ShakeTween::Startup() {
  if (!getter_ || !setter_) return false;
  start_ = getter_();
  // Vibrato 10 over 0.5 s gives 5 shakes and so 6 points.
  const int shakes = std::max(2, static_cast<int>(std::lround(vibrato_ * duration())));
  points_.assign(static_cast<size_t>(shakes) + 1, glm::vec3(0.0f));
  glm::vec3 mask(0.0f);
  int axes = 0;
  for (int i = 0; i < 3; ++i)
    if (strength_[i] != 0.0f) {
      mask[i] = 1.0f;
      ++axes;
    }
  // Leaves before the first draw, so a shake without strength does not advance the random
  // generator; its points are all zero.
  if (axes == 0) return true;
  glm::vec3 dir = RandomDirection(mask);
  for (int i = 1; i < shakes; ++i) {
    // With 5 shakes the inner points get 0.8, 0.6, 0.4 and 0.2 of the strength.
    const float decay = fadeOut_ ? static_cast<float>(shakes - i) / static_cast<float>(shakes) : 1.0f;
    points_[i] = dir * strength_ * decay;
    dir = NextDirection(dir, mask, axes, randomness_);
  }
  return true;
}

void ShakeTween::Apply(float eased, int loop) {
  if (points_.size() < 2) {
    setter_(start_);
    return;
  }
  const size_t segments = points_.size() - 1;
  const float x = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(segments);
  // At eased 1, x equals the segment count; the cap picks the last segment with f = 1, so
  // points_[i + 1] stays in range.
  const size_t i = std::min(static_cast<size_t>(x), segments - 1);
  const float f = x - static_cast<float>(i);
  setter_(start_ + glm::mix(points_[i], points_[i + 1], f));
}

}  // namespace sph
