#pragma once
// Makes its toggles exclusive: at most one is on, and with allowSwitchOff
// false exactly one once any toggle has joined (the first one is turned on at
// Start if none is).
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;  // those that are on
  std::vector<Toggle*> Toggles() const;        // every member, in joining order
  // Turns every member off, even with allowSwitchOff false.
  void SetAllTogglesOff(bool sendCallback = true);
  // With allowSwitchOff false and no member on, turns the first one on.
  void EnsureValidState();

  void Start() override;

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* t, bool sendCallback);

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace sph
