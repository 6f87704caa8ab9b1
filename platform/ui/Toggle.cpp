/*
 * Keeps one switch's state, its check mark and its group in step. Code and clicks both go through
 * Set. It stores the new value first, lets the group turn others off, then redraws the mark and
 * calls the listeners last.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace sph {

void Toggle::Awake() {
  Selectable::Awake();
  UpdateGraphic();
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.Get()) {
    g->Register(this);
    if (isOn_) g->NotifyToggleOn(this, true);
  }
  UpdateGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(this);
  group_ = group;
  // A disabled toggle only remembers its group here; OnEnable registers it later.
  if (group && isActiveAndEnabled()) {
    group->Register(this);
    if (isOn_) group->NotifyToggleOn(this, true);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // Turning on silences the others; turning the last one off is refused
    // when the group must keep one on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      // isOn_ already holds the request, so false here means the last lit toggle was being
      // switched off; it goes back on with no callback.
      const bool refused = !isOn_;
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
      if (refused) return;
    }
  }
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
  if (Graphic* mark = graphic.Get()) mark->rendererAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace sph
