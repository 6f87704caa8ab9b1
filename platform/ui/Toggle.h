#pragma once
// An on/off switch. A click (or code) flips isOn and runs onValueChanged with
// the new state; the check mark graphic is shown exactly while it is on. In a
// toggle group, turning one on turns the others off, and a group that does
// not allow switching off refuses to turn its last toggle off.
#include "platform/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sph {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  // the check mark

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return group_.Get(); }
  // Joins `group` (nullptr leaves any group). Joining while on turns the
  // group's other toggles off.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

}  // namespace sph
