#pragma once
// A slider: a value between minValue and maxValue, moved by pressing or
// dragging along it and by code. Every change of the value that is not made
// "without notify" runs the onValueChanged listeners with the new value;
// setting the value it already has runs nothing. The fill and handle
// rectangles, when set, are re-anchored to show the value.
#include "platform/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sph {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LEFT_TO_RIGHT, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM };

  UiEvent<float> onValueChanged;
  Direction direction = Direction::LEFT_TO_RIGHT;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); NaN is ignored.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Changing the range re-clamps the value (and notifies if that moves it).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  // The value as a fraction of the range, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void Awake() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void UpdateFromPointer(const PointerEventData& eventData);

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
};

}  // namespace sph
