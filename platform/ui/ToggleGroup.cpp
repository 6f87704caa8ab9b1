/*
 * Holds the members of a group and enforces the rule that turning one on turns the rest off.
 * Toggle registers itself while enabled and calls NotifyToggleOn once its own isOn_ is true. Each
 * switch-off goes back through Toggle::Set, which may ask AnyTogglesOn again, so the two classes
 * call each other.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace sph {

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Register(Toggle* t) {
  for (const auto& r : toggles_)
    if (r.Get() == t) return;
  toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [t](const Ref<Toggle>& r) { return !r || r.Get() == t; }),
                 toggles_.end());
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const auto& r : toggles_)
    if (Toggle* t = r.Get()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : Toggles())
    if (t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  // The caller is already on, so AnyTogglesOn holds and each nested Set accepts the switch-off.
  for (Toggle* t : Toggles()) {
    if (t == on || !t->isOn()) continue;
    if (sendCallback) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool keep = allowSwitchOff;
  // Without this, Set would refuse to turn off the last member.
  allowSwitchOff = true;
  for (Toggle* t : Toggles()) {
    if (sendCallback) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff || AnyTogglesOn()) return;
  std::vector<Toggle*> all = Toggles();
  if (!all.empty()) all.front()->SetIsOn(true);
}

}  // namespace sph
