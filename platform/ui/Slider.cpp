/*
 * Keeps a value within a range and shows it by moving the anchors of the fill and the handle.
 * Pointer input becomes a fraction of the track, then a value, and goes through Set like the
 * changes made by code, so clamping, redrawing and notifying happen in one place.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace sph {

void Slider::Awake() {
  Selectable::Awake();
  // Brings the fill and handle into line with the starting value, since Set does nothing until the
  // value changes.
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  // A range set upside down still clamps between its two ends.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  v = Clamp(v);
  // Also ends the chain when a listener sets the same value again.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  if (std::isnan(v) || v == min_) return;
  min_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (std::isnan(v) || v == max_) return;
  max_ = v;
  Set(value_, true);
  // Needed even when Set returned early: a value of 5 stays 5 when the maximum goes from 10 to 20,
  // but its fraction drops from 0.5 to 0.25.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  if (on == wholeNumbers_) return;
  wholeNumbers_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. An upside-down range needs no special case: 8 between 10 and 0 gives
  // -2 / -10 = 0.2.
  if (min_ == max_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  if (std::isnan(n)) return;
  SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  const int axis = direction == Direction::LEFT_TO_RIGHT || direction == Direction::RIGHT_TO_LEFT ? 0 : 1;
  const bool reversed = direction == Direction::RIGHT_TO_LEFT || direction == Direction::TOP_TO_BOTTOM;
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    glm::vec2 lo(0.0f), hi(1.0f);
    if (reversed) {
      lo[axis] = 1.0f - n;
    } else {
      hi[axis] = n;
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    glm::vec2 lo(0.0f), hi(1.0f);
    // Equal anchors pin the handle to one point along the axis, while across it the anchors span
    // the whole parent.
    lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
  // The track is the handle's (or fill's) parent, as laid out in the scene, else the slider itself.
  const RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.Get()) track = h->parentRectTransform();
  if (!track)
    if (RectTransform* f = fillRect.Get()) track = f->parentRectTransform();
  if (!track) track = RectTransformOf(gameObject());
  if (!track) return;
  glm::vec2 local;
  if (!track->ScreenPointToLocalPoint(e.position, &local)) return;
  const Rect r = track->rect();
  const int axis = direction == Direction::LEFT_TO_RIGHT || direction == Direction::RIGHT_TO_LEFT ? 0 : 1;
  if (r.size()[axis] <= 0.0f) return;
  float n = std::clamp((local[axis] - r.min()[axis]) / r.size()[axis], 0.0f, 1.0f);
  // Mirrors the fraction to match UpdateVisuals: a press 30 along a track of 200 is 0.15, or 0.85
  // when reversed.
  if (direction == Direction::RIGHT_TO_LEFT || direction == Direction::TOP_TO_BOTTOM) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) UpdateFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) UpdateFromPointer(e);
}

// Without the threshold the handle follows even the smallest movement.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace sph
