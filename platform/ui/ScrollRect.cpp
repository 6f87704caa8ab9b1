/*
 * Moves a content rectangle inside a view, by dragging and by its own motion afterwards. A drag
 * records where the pointer and the content started, and each move places the content from those
 * two points, corrected at the limits by CalculateOffset. LateUpdate then runs the spring-back or
 * the glide, measures the drag's speed for use after release, and reports movement to the
 * listeners. Limits, drag and normalized position all rest on ComputeBounds, which measures both
 * rectangles in the view's local space.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"

namespace sph {
namespace {

// How far an elastic scroll area lets the content go for a pull of `over`.
float RubberDelta(float over, float viewSize) {
  // Guards the division below. The result grows ever more slowly and stays under viewSize: with a
  // view of 550, a pull of 100 gives (1 - 1/1.1) * 550 = 50.
  if (viewSize <= 0.0f) return 0.0f;
  return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` (the classic game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // The two comparisons agree only when the result has passed the target from the side it started
  // on.
  if ((target - current > 0.0f) == (out > target)) {  // overshot: stop on the target
    out = target;
    velocity = 0.0f;
  }
  return out;
}

}  // namespace

void ScrollRect::Awake() { EnsureRectTransform(gameObject()); }

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return RectTransformOf(gameObject());
}

bool ScrollRect::ComputeBounds(Bounds* view, Bounds* cb) const {
  RectTransform* v = View();
  RectTransform* c = content.Get();
  if (!v || !c) return false;
  const Rect vr = v->rect();
  view->min = vr.min();
  view->max = vr.max();
  glm::vec3 corners[4];
  c->GetWorldCorners(corners);
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  // Taking the extremes of all four corners gives an upright box even when the content is rotated
  // relative to the view.
  for (const glm::vec3& w : corners) {
    const glm::vec2 p(v->transform()->InverseTransformPoint(w));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content smaller than the view is treated as view-sized around its pivot,
  // so that it rests where its pivot puts it instead of being pushed around.
  const glm::vec2 excess = view->size() - (hi - lo);
  const glm::vec2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    if (excess[a] > 0.0f) {
      // The padding is shared out by pivot: with 40 to spare and a pivot of 1, the low side grows
      // by 40 and the high side by nothing, so the content rests against the high end.
      lo[a] -= excess[a] * pivot[a];
      hi[a] += excess[a] * (1.0f - pivot[a]);
    }
  }
  cb->min = lo;
  cb->max = hi;
  return true;
}

glm::vec2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& cb, glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::UNRESTRICTED) return offset;
  const bool enabled[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!enabled[a]) continue;
    // A negative minOffset is a gap at the low end, a positive maxOffset one at the high end. With
    // a view of 0..100, content of 0..300 and a delta of 20, the content would start at 20, so the
    // offset is -20. The small tolerance keeps rounding noise from counting as a gap.
    const float minOffset = view.min[a] - (cb.min[a] + delta[a]);
    const float maxOffset = view.max[a] - (cb.max[a] + delta[a]);
    if (minOffset < -0.001f) {
      offset[a] = minOffset;
    } else if (maxOffset > 0.001f) {
      offset[a] = maxOffset;
    }
  }
  return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  const glm::vec2 now = c->anchoredPosition();
  // A disabled axis keeps its present coordinate, whatever the drag or the spring worked out for
  // it.
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) c->SetAnchoredPosition(p);
}

// Pressing the area stops a glide in progress, before any drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = View();
  RectTransform* c = content.Get();
  if (!isActiveAndEnabled() || !v || !c) return;
  // Measured from where the finger went down, so the content keeps up with
  // it instead of lagging by the drag threshold.
  if (!v->ScreenPointToLocalPoint(e.pressPosition, &pointerStartLocal_)) return;
  contentStart_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = View();
  RectTransform* c = content.Get();
  if (!dragging_ || !isActiveAndEnabled() || !v || !c) return;
  glm::vec2 local;
  if (!v->ScreenPointToLocalPoint(e.position, &local)) return;
  // Worked out from the start of the drag and not from the last event, so the rubber-band
  // reduction does not pile up from one move to the next.
  glm::vec2 position = contentStart_ + (local - pointerStartLocal_);
  Bounds view, cb;
  if (!ComputeBounds(&view, &cb)) return;
  // The bounds describe the content where it is now, so the delta is the step from there to the
  // wanted position.
  const glm::vec2 offset = CalculateOffset(view, cb, position - c->anchoredPosition());
  // This puts the content exactly on the limit. For ELASTIC the loop below then lets it back out
  // by the damped pull; the offset points inwards, hence the subtraction.
  position += offset;
  if (movementType == MovementType::ELASTIC) {
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], view.size()[a]);
  }
  SetContentPosition(position);
}

// The velocity is left alone, so LateUpdate can carry on with the speed measured during the drag.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  Bounds view, cb;
  if (!ComputeBounds(&view, &cb)) return;
  glm::vec2 offset = CalculateOffset(view, cb, glm::vec2(0.0f));
  // While a drag is on, OnDrag alone places the content; the spring and the glide wait for the
  // release.
  if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    const glm::vec2 start = c->anchoredPosition();
    glm::vec2 position = start;
    const bool enabled[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
      if (!enabled[a]) {
        velocity_[a] = 0.0f;
        continue;
      }
      // Outside the limits the spring takes over from inertia, starting at the current velocity so
      // the motion has no jump.
      if (movementType == MovementType::ELASTIC && offset[a] != 0.0f) {
        float speed = velocity_[a];
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        velocity_[a] = std::abs(speed) < 1.0f ? 0.0f : speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: two steps of
        // half a second multiply the speed by the same factor as one step of a second.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.0f;
      }
    }
    if (movementType == MovementType::CLAMPED) {
      // The bounds were taken before this frame's move, so the move is passed as the delta.
      const glm::vec2 back = CalculateOffset(view, cb, position - start);
      position += back;
      for (int a = 0; a < 2; ++a)
        if (back[a] != 0.0f) velocity_[a] = 0.0f;  // resting against the end
    }
    SetContentPosition(position);
  }
  const glm::vec2 now = c->anchoredPosition();
  if (dragging_ && inertia && dt > 0.0f && hasPrev_) {
    const glm::vec2 measured = (now - prevPosition_) / dt;
    // The measured speed is blended in by 10 * dt, about a sixth at 60 frames per second, which
    // evens out jerky pointer input. From 0.1 seconds upwards the new measurement replaces the old
    // one.
    velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * 10.0f));
  }
  // Comparing with the last position seen also catches moves made by code. The first pass only
  // records the position, so listeners are not called for the initial placement.
  if (!hasPrev_ || now != prevPosition_) {
    const bool notify = hasPrev_;
    prevPosition_ = now;
    hasPrev_ = true;
    if (notify) onValueChanged.Invoke(normalizedPosition());
  }
}

glm::vec2 ScrollRect::normalizedPosition() const {
  Bounds view, cb;
  if (!ComputeBounds(&view, &cb)) return glm::vec2(0.0f);
  glm::vec2 n(0.0f);
  for (int a = 0; a < 2; ++a) {
    // The length of content that does not fit in the view. With a view of 0..100 and content of
    // -50..250 it is 200, and the position is 50 / 200 = 0.25. The result is not clamped, so an
    // elastic overshoot reads below 0 or above 1.
    const float hidden = cb.size()[a] - view.size()[a];
    if (hidden <= 0.0f) {
      n[a] = view.min[a] > cb.min[a] ? 1.0f : 0.0f;
    } else {
      n[a] = (view.min[a] - cb.min[a]) / hidden;
    }
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  SetNormalizedPosition(Axis::HORIZONTAL, p.x);
  SetNormalizedPosition(Axis::VERTICAL, p.y);
}

void ScrollRect::SetNormalizedPosition(Axis axis, float value) {
  RectTransform* c = content.Get();
  Bounds view, cb;
  if (!c || std::isnan(value) || !ComputeBounds(&view, &cb)) return;
  const int a = static_cast<int>(axis);
  const float hidden = cb.size()[a] - view.size()[a];
  // The inverse of normalizedPosition: 0.25 of a hidden 200 puts the content's low edge 50 below
  // the view's. The anchored position is then shifted by the difference between that edge and the
  // present one, which works because the content is unscaled relative to the view.
  const float contentMin = view.min[a] - value * hidden;
  glm::vec2 p = c->anchoredPosition();
  const float wanted = p[a] + contentMin - cb.min[a];
  if (std::abs(p[a] - wanted) > 0.01f) {
    p[a] = wanted;
    // Set directly and not through SetContentPosition, so code can also move an axis that is
    // disabled for dragging. Listeners hear of it from LateUpdate.
    c->SetAnchoredPosition(p);
  }
}

}  // namespace sph
